/*
 * Watches every Show event in the application and, for each modal window, queues a call to
 * dismiss() that runs once the window's own event loop takes events. dismiss() records a message
 * box, hands it to read(), clicks a button, reports the outcome to clicked() and forces the box
 * shut if it is still open; other modal windows are counted and closed.
 */
#include "support/ModalBoxCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTest>

ModalBoxCatcher::ModalBoxCatcher(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

QStringList ModalBoxCatcher::texts() const {
    QStringList texts;
    for (const CaughtBox& box : boxes_)
        texts << box.text;
    return texts;
}

QStringList ModalBoxCatcher::take() {
    QStringList taken = texts();
    boxes_.clear();
    return taken;
}

bool ModalBoxCatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // A modal window is shown before the loop that waits for it runs:
        // dismiss it from inside that loop.
        if (widget->isWindow() && widget->isModal()) {
            QMetaObject::invokeMethod(
                this, [this, modal = QPointer<QWidget>(widget)] { dismiss(modal); },
                Qt::QueuedConnection);
        }
    }
    // Returning false lets the window show as usual; the filter only watches.
    return false;
}

void ModalBoxCatcher::dismiss(const QPointer<QWidget>& modal) {
    if (!modal || !modal->isVisible())
        return;
    auto* box = qobject_cast<QMessageBox*>(modal.data());
    if (!box) {
        ++foreign_;
        modal->close();
        return;
    }
    boxes_.push_back({box->text(), box->icon(), box->windowModality()});
    read(*box);
    // Buttons are tried in turn: OK, the default, the escape button, then the first of any; a box
    // with none is closed only by done().
    QAbstractButton* button = box->button(QMessageBox::Ok);
    if (!button)
        button = box->defaultButton();
    if (!button)
        button = box->escapeButton();
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    clicked(!modal || !modal->isVisible());
    // A box that a click could not close would block the test for good.
    if (modal && modal->isVisible())
        box->done(QMessageBox::Ok);
}
