/*
 * Catches modal QMessageBox dialogs during tests: a 5 ms timer polls the active modal widget,
 * records each box's text, icon and modality, then clicks a button so the blocked code can resume.
 */
#include "window/ModalBoxCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

ModalBoxCatcher::ModalBoxCatcher() {
    connect(&timer_, &QTimer::timeout, this, &ModalBoxCatcher::poll);
    timer_.start(5);
}

ModalBoxCatcher::~ModalBoxCatcher() = default;

QStringList ModalBoxCatcher::texts() const {
    QStringList texts;
    for (const CaughtBox& box : boxes_)
        texts << box.text;
    return texts;
}

void ModalBoxCatcher::poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // Recorded before clicking, while the box still shows its state.
    boxes_.push_back({box->text(), box->icon(), box->windowModality()});
    // Ok is preferred; otherwise the first button is used.
    QAbstractButton* button = box->button(QMessageBox::Ok);
    if (!button && !box->buttons().isEmpty())
        button = box->buttons().first();
    if (button)
        QTest::mouseClick(button, Qt::LeftButton);
    // A box that a click could not close would block the test for good.
    if (box->isVisible())
        box->done(QMessageBox::Ok);
}
