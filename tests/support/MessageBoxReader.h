#pragma once
// Reads each message box as a player does before pressing its button: where
// the box and its OK button lie on the screen, whether every character of its
// text can be brought into view, and what it looks like. From its creation to
// its destruction it reads every message box that opens, from inside the
// box's own event loop, then clicks OK, as a ModalBoxCatcher does.
// Header-only.
#include "support/ModalBoxCatcher.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <vector>

struct ReadBox {
    QString text; // QMessageBox::text()
    QMessageBox::Icon icon;
    QRect frame;            // the box with its window frame, on the desktop
    QRect screenArea;       // the available area of the box's screen
    QRect button;           // the OK button, on the desktop
    bool scrolls = false;   // the text shows in a scrolling view
    bool readable = false;  // every character of the text can be brought into view
    bool dismissed = false; // a click on OK closed the box
    QImage image;           // the box as drawn

    // The box and its button lie on the screen.
    bool onScreen() const {
        return screenArea.contains(frame) && screenArea.contains(button) && frame.contains(button);
    }
};

class MessageBoxReader : private ModalBoxCatcher {
public:
    const std::vector<ReadBox>& boxes() const { return readBoxes_; }

private:
    // Whether the label shows its whole text inside the box.
    static bool labelShowsAll(const QMessageBox& box, const QLabel& label) {
        const QRect room = label.contentsRect();
        const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed = label.fontMetrics().boundingRect(room, flags, label.text());
        return label.text() == box.text() && needed.width() <= room.width() &&
               needed.height() <= room.height() && box.rect().contains(label.geometry());
    }

    // Whether scrolling brings the first and the last character into view.
    static bool viewShowsAll(const QMessageBox& box, QPlainTextEdit& view) {
        if (view.toPlainText() != box.text() || view.horizontalScrollBar()->maximum() != 0 ||
            !box.rect().contains(view.geometry()))
            return false;
        const QRect port = view.viewport()->rect();
        QTextCursor cursor(view.document());
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
        const bool firstShown = port.contains(view.cursorRect(cursor));
        cursor.movePosition(QTextCursor::End);
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        const bool lastShown = port.contains(view.cursorRect(cursor));
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
        return firstShown && lastShown;
    }

    void read(QMessageBox& box) override {
        ReadBox seen;
        seen.text = box.text();
        seen.icon = box.icon();
        seen.frame = box.frameGeometry();
        seen.screenArea = box.screen()->availableGeometry();
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        if (ok && ok->isVisible())
            seen.button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* view = box.findChild<QPlainTextEdit*>();
        seen.scrolls = view && view->isVisible();
        if (seen.scrolls)
            seen.readable = (!label || !label->isVisible()) && viewShowsAll(box, *view);
        else
            seen.readable = label && label->isVisible() && labelShowsAll(box, *label);
        seen.image = box.grab().toImage();
        readBoxes_.push_back(std::move(seen));
    }

    void clicked(bool closed) override { readBoxes_.back().dismissed = closed; }

    std::vector<ReadBox> readBoxes_;
};
