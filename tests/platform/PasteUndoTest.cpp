// Undo after a paste or a drop in a TextField and a TextArea: the rows of
// support/PasteUndo.h that need no other program, played with Qt Test's keys
// and events.
#include "TestWindow.h"

#include "support/PasteUndo.h"

#include "platform/TextArea.h"
#include "platform/TextField.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Drops `text` on the widget at `at`, as a drag from another control of the
// game does.
void drop(QWidget* target, QPoint at, const QString& text) {
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

class FieldPlayer : public PasteUndoPlayer {
public:
    explicit FieldPlayer(TextField* field) : field_(field) {}

    QString text() override { return field_->Text(); }
    void type(const char* keys) override { QTest::keyClicks(field_, keys); }
    void select(int start, int length) override { field_->setSelection(start, length); }
    void bringIn(UndoGesture gesture) override {
        if (gesture == UndoGesture::Drop) {
            // The caret is at the end of the text, and so is the field's
            // right edge.
            drop(field_, QPoint(field_->width() - 3, field_->height() / 2), kPasteUndoText);
            return;
        }
        QGuiApplication::clipboard()->setText(kPasteUndoText);
        QTest::keySequence(field_, QKeySequence::Paste);
    }
    void undo() override { QTest::keySequence(field_, QKeySequence::Undo); }
    bool comesToHold(const QString& text) override { return field_->Text() == text; }

private:
    TextField* field_;
};

class AreaPlayer : public PasteUndoPlayer {
public:
    explicit AreaPlayer(TextArea* area) : area_(area) {}

    QString text() override { return area_->Text(); }
    void type(const char* keys) override { QTest::keyClicks(area_, keys); }
    void select(int start, int length) override {
        QTextCursor cursor = area_->textCursor();
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        area_->setTextCursor(cursor);
    }
    void bringIn(UndoGesture gesture) override {
        if (gesture == UndoGesture::Drop) {
            // At the caret; another program's drop goes in through the same
            // insert.
            drop(area_->viewport(), area_->cursorRect().center(), kPasteUndoText);
            return;
        }
        QGuiApplication::clipboard()->setText(kPasteUndoText);
        QTest::keySequence(area_, QKeySequence::Paste);
    }
    void undo() override { QTest::keySequence(area_, QKeySequence::Undo); }
    bool comesToHold(const QString& text) override { return area_->Text() == text; }

private:
    TextArea* area_;
};

class PasteUndoTest : public WindowFixture<>,
                      public ::testing::WithParamInterface<PasteUndoCase> {};

TEST_P(PasteUndoTest, CtrlZTakesBackWhatCameInAsOneStep) {
    const PasteUndoCase& c = GetParam();
    QWidget* control = nullptr;
    if (c.control == UndoControl::Field) {
        control = makeControl<TextField>(*window, ControlClass::TextField, "Field",
                                         controlList("Field", 0, 0, 100, 22).bytes());
    } else {
        control = makeControl<TextArea>(*window, ControlClass::TextArea, "Area",
                                        controlList("Area", 0, 0, 280, 166).bytes());
    }
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    control->setFocus();

    if (auto* field = qobject_cast<TextField*>(control)) {
        FieldPlayer player(field);
        playPasteUndo(c, player);
    } else {
        AreaPlayer player(static_cast<TextArea*>(control));
        playPasteUndo(c, player);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PasteUndoTest, ::testing::ValuesIn(pasteUndoCases(false)),
                         pasteUndoCaseName);

} // namespace
