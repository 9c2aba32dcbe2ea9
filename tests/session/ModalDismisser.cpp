/*
 * A zero-interval timer calls dismiss on each pass of the event loop while a modal widget may be
 * showing. The text of each message box is recorded and the box is answered with its Ok button, or
 * else its first one. Other modal widgets are counted in foreign_ and closed. take hands back the
 * recorded texts and empties the list.
 */
#include "ModalDismisser.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

ModalDismisser::ModalDismisser() {
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &ModalDismisser::dismiss);
    timer_.start();
}

QStringList ModalDismisser::take() {
    return std::exchange(texts_, {});
}

void ModalDismisser::dismiss() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        texts_ << box->text();
        QAbstractButton* button = box->button(QMessageBox::Ok);
        if (!button && !box->buttons().isEmpty())
            button = box->buttons().front();
        if (button) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    } else {
        ++foreign_;
    }
    // A message box with no buttons also ends here, closed but not counted in foreign_.
    modal->close();
}
