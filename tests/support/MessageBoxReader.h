#pragma once
// Reads each message box as a player does before pressing its button: where
// the box and its OK button lie on the screen, what of its text it shows and
// whether every character of that can be brought into view, and what it looks
// like; on request it also presses Ctrl+C in it. From its creation to its
// destruction it reads every message box that opens, from inside the box's
// own event loop, then clicks OK, as a ModalBoxCatcher does. Header-only.
#include "support/ModalBoxCatcher.h"

#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <string>
#include <vector>

struct ReadBox {
    QString text;  // QMessageBox::text()
    QString shown; // the characters the box shows: its label's or its view's
    QMessageBox::Icon icon;
    const QWidget* parent = nullptr; // the box's parent
    QRect frame;                     // the box with its window frame, on the desktop
    QRect screenArea;                // the available area of the box's screen
    QRect button;                    // the OK button, on the desktop
    bool scrolls = false;            // the text shows in a scrolling view
    bool readable = false;           // every character shown can be brought into view
    bool dismissed = false;          // a click on OK closed the box
    QImage image;                    // the box as drawn
    QString copied;                  // the clipboard after Ctrl+C, when the reader presses it

    // The box and its button lie on the screen.
    bool onScreen() const {
        return screenArea.contains(frame) && screenArea.contains(button) && frame.contains(button);
    }
};

class MessageBoxReader : private ModalBoxCatcher {
public:
    enum class Keys { None, CtrlC };
    // With Keys::CtrlC the reader waits until the box is the active window
    // and presses Ctrl+C where the box has put the keyboard focus.
    explicit MessageBoxReader(Keys keys = Keys::None) : keys_(keys) {}

    const std::vector<ReadBox>& boxes() const { return readBoxes_; }

protected:
    // A reader that does more with each box calls these first.
    void read(QMessageBox& box) override {
        ReadBox seen;
        seen.text = box.text();
        seen.icon = box.icon();
        seen.parent = box.parentWidget();
        seen.frame = box.frameGeometry();
        seen.screenArea = box.screen()->availableGeometry();
        QAbstractButton* ok = box.button(QMessageBox::Ok);
        if (ok && ok->isVisible())
            seen.button = QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size());
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        auto* view = box.findChild<QPlainTextEdit*>();
        seen.scrolls = view && view->isVisible();
        if (seen.scrolls) {
            seen.shown = view->toPlainText();
            seen.readable = (!label || !label->isVisible()) && viewShowsAll(box, *view);
        } else if (label) {
            seen.shown = label->text();
            seen.readable = label->isVisible() && labelShowsAll(box, *label);
        }
        seen.image = box.grab().toImage();
        if (keys_ == Keys::CtrlC)
            seen.copied = pressCtrlC(box);
        readBoxes_.push_back(std::move(seen));
    }

    void clicked(bool closed) override { readBoxes_.back().dismissed = closed; }

    // Presses Ctrl+C in the active box where its focus is and returns what
    // the clipboard then holds.
    static QString pressCtrlC(QMessageBox& box) {
        if (!QTest::qWaitForWindowActive(&box))
            return QStringLiteral("(the box never became active)");
        QGuiApplication::clipboard()->clear();
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &box, Qt::Key_C, Qt::ControlModifier);
        return QGuiApplication::clipboard()->text();
    }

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
        if (view.horizontalScrollBar()->maximum() != 0 || !box.rect().contains(view.geometry()))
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

    Keys keys_;
    std::vector<ReadBox> readBoxes_;
};

// Why `shown` is not what a box shows of a `text` too long to show whole: the
// text's start and its end, about kMessageBoxShownEndCharacters characters
// each and cut between whole characters, around one line, in Japanese, that
// gives the number of characters left out. Empty when it is.
inline std::string startAndEndMismatch(const QString& shown, const QString& text) {
    constexpr qsizetype kEnd = platform::kMessageBoxShownEndCharacters;
    constexpr qsizetype kCutReach = 32;
    const auto cutsACharacter = [&text](qsizetype at) {
        return at > 0 && at < text.size() && (text[at].isLowSurrogate() || text[at].isMark());
    };
    for (qsizetype head = kEnd; head >= kEnd - kCutReach && head < shown.size(); --head) {
        if (shown[head] != QLatin1Char('\n') || !text.startsWith(QStringView(shown).first(head)))
            continue;
        const qsizetype lineEnd = shown.indexOf(QLatin1Char('\n'), head + 1);
        if (lineEnd < 0)
            return "no line after the start";
        const qsizetype tail = shown.size() - lineEnd - 1;
        if (tail < kEnd || tail > kEnd + kCutReach)
            return "the end shows " + std::to_string(tail) + " characters";
        if (!text.endsWith(QStringView(shown).last(tail)))
            return "the end shown is not the text's end";
        if (cutsACharacter(head) || cutsACharacter(text.size() - tail))
            return "a cut splits a character";
        const QString line = shown.sliced(head + 1, lineEnd - head - 1);
        // In Japanese, as the rest of the window: how many characters are
        // left out, and that Ctrl+C copies the whole text.
        const QString expected =
            QStringLiteral("［……%1 文字は表示していません。Ctrl+C で全文をコピーできます……］")
                .arg(QLocale().toString(text.size() - head - tail));
        if (line != expected)
            return "the line between is not \"" + expected.toStdString() +
                   "\": " + line.toStdString();
        return {};
    }
    return "the start shown is not the text's start, or no line follows it";
}
