#pragma once
// Plays the player's part for modal windows. From its creation to its
// destruction, every modal window that opens is dismissed as soon as its own
// event loop runs: a message box is recorded and closed by a click on its
// button, any other modal window is counted as foreign and closed. Needs no
// test framework, so that a helper program can use it too. A catcher that
// reads more of each box than CaughtBox keeps overrides read() and clicked().
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <vector>

struct CaughtBox {
    QString text;
    QMessageBox::Icon icon;
    Qt::WindowModality modality;
};

class ModalBoxCatcher : public QObject {
public:
    explicit ModalBoxCatcher(QObject* parent = nullptr);

    // The boxes dismissed since the catcher was made or last taken from,
    // oldest first.
    const std::vector<CaughtBox>& boxes() const { return boxes_; }
    QStringList texts() const;
    // The texts of those boxes; the next ones start a new list.
    QStringList take();
    // Modal windows that were no message box.
    int foreignModals() const { return foreign_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Called with each message box while it shows, before its button is
    // clicked, and then with whether that click closed it.
    virtual void read(QMessageBox& /*box*/) {}
    virtual void clicked(bool /*closed*/) {}

private:
    void dismiss(const QPointer<QWidget>& modal);

    std::vector<CaughtBox> boxes_;
    int foreign_ = 0;
};
