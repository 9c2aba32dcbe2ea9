#pragma once
// Dismisses modal message boxes for a test, as a player would: a timer looks
// for the active modal QMessageBox, records its text and presses its default
// button (else its escape button). Create it before the code that shows the
// box; it keeps looking until it is destroyed. Header-only.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class ModalDismisser : public QObject {
public:
    explicit ModalDismisser(QObject* parent = nullptr) : QObject(parent) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { dismiss(); });
        timer_.start();
    }

    // The texts of the boxes dismissed so far, oldest first.
    const QStringList& texts() const { return texts_; }
    qsizetype count() const { return texts_.size(); }
    // Whether every box dismissed so far blocked the whole application.
    bool allApplicationModal() const { return allApplicationModal_; }

private:
    void dismiss() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts_.append(box->text());
        allApplicationModal_ =
            allApplicationModal_ && box->windowModality() == Qt::ApplicationModal;
        if (QAbstractButton* button = box->defaultButton())
            button->click();
        else if (QAbstractButton* escape = box->escapeButton())
            escape->click();
        else
            box->reject();
    }

    QTimer timer_;
    QStringList texts_;
    bool allApplicationModal_ = true;
};
