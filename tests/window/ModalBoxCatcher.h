#pragma once
// Finds each modal message box as it opens, records what it said and
// dismisses it by clicking its button, as the player would. Lives for one
// test step; polls from the event loop that the box's exec() runs.
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <vector>

struct CaughtBox {
    QString text;
    QMessageBox::Icon icon;
    Qt::WindowModality modality;
};

class ModalBoxCatcher : public QObject {
    Q_OBJECT
public:
    ModalBoxCatcher();
    ~ModalBoxCatcher() override;

    const std::vector<CaughtBox>& boxes() const { return boxes_; }
    QStringList texts() const;

private:
    void poll();

    QTimer timer_;
    std::vector<CaughtBox> boxes_;
};
