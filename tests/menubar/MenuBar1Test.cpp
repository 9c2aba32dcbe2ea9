// The shared menu bar as the player meets it: the File and Edit menus of the
// real window, their shortcuts, editing the focused field and quitting.
#include "menubar/MenuBar1.h"

#include "menubar/MenuTable.h"
#include "platform/MenuBarView.h"
#include "platform/MenuItem.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "window/mein.h"

#include "support/EventLoopRunner.h"
#include "support/GuiTest.h"
#include "support/ModalBoxCatcher.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

using window::mein;

// Each test starts with the game's window and an empty clipboard, so a clipboard check cannot pass
// on text an earlier test left.
class MenuBar1Test : public GuiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        window_ = mein::implicitInstance();
        ASSERT_NE(window_, nullptr);
        QGuiApplication::clipboard()->clear();
    }

    mein* window() const { return window_; }

    // The action that the window's menu bar shows for the item of that name.
    QAction* action(std::string_view name) const {
        // A name without an item gives nullptr, so choose fails on its ASSERT instead of calling
        // through nothing.
        const auto item = window_->MenuItemAccessor<platform::MenuItem>(name);
        return item ? window_->menuBarView()->actionFor(item.get()) : nullptr;
    }

    platform::TextField* field(std::string_view name) const {
        return mein::Accessor<platform::TextField>(window_, name);
    }

    // The window in front with the field focused, as after a click into it.
    void focus(platform::TextField* field) {
        // The window is activated and waited for before the field takes focus, and the ASSERT
        // proves the field holds it, so keys and Edit items reach that field.
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
        field->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(window_->focusWidget(), field);
    }

    // Chooses the item as from its menu: only an enabled item can be chosen.
    void choose(std::string_view name) {
        QAction* chosen = action(name);
        ASSERT_NE(chosen, nullptr) << name;
        // Checked first so that an item left disabled fails here by name, not on a later check of
        // the field.
        ASSERT_TRUE(chosen->isEnabled()) << name;
        chosen->trigger();
    }

private:
    // A QPointer becomes null if the window is deleted.
    QPointer<mein> window_;
};

TEST_F(MenuBar1Test, EveryRequestReturnsTheOneSharedInstance) {
    const auto first = menubar::MenuBar1::implicitInstance();
    EXPECT_EQ(menubar::MenuBar1::implicitInstance(), first);
    EXPECT_EQ(window()->MenuBar(), first);
    // Two menus: File and Edit.
    EXPECT_EQ(first->Count(), 2);
}

struct ShownItem {
    QString text; // "-" for a separator line
    QKeySequence shortcut;
};

// Separators have no text of their own, so they are recorded as "-" to keep their places in the
// list.
std::vector<ShownItem> shownItems(const QMenu* menu) {
    std::vector<ShownItem> items;
    for (const QAction* action : menu->actions())
        items.push_back(
            {action->isSeparator() ? QStringLiteral("-") : action->text(), action->shortcut()});
    return items;
}

// EXPECT_EQ on the vectors needs this equality, and PrintTo shows a mismatch as text and shortcut.
bool operator==(const ShownItem& a, const ShownItem& b) {
    return a.text == b.text && a.shortcut == b.shortcut;
}

void PrintTo(const ShownItem& item, std::ostream* out) {
    *out << item.text.toStdString() << " [" << item.shortcut.toString().toStdString() << "]";
}

TEST_F(MenuBar1Test, WindowShowsTheFileAndEditMenusWithTheirShortcuts) {
    const QList<QAction*> titles = window()->menuBarWidget()->actions();
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0]->text(), QStringLiteral("ファイル"));
    EXPECT_EQ(titles[1]->text(), QStringLiteral("編集"));
    ASSERT_NE(titles[0]->menu(), nullptr);
    ASSERT_NE(titles[1]->menu(), nullptr);

    // Delete has no shortcut; the Edit menu has two separator lines, after Undo and before Select
    // All.
    const std::vector<ShownItem> file = {
        {QStringLiteral("終了"), QKeySequence(Qt::CTRL | Qt::Key_Q)}};
    EXPECT_EQ(shownItems(titles[0]->menu()), file);
    const std::vector<ShownItem> edit = {
        {QStringLiteral("元に戻す"), QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {QStringLiteral("-"), {}},
        {QStringLiteral("カット"), QKeySequence(Qt::CTRL | Qt::Key_X)},
        {QStringLiteral("コピー"), QKeySequence(Qt::CTRL | Qt::Key_C)},
        {QStringLiteral("貼り付け"), QKeySequence(Qt::CTRL | Qt::Key_V)},
        {QStringLiteral("削除"), {}},
        {QStringLiteral("-"), {}},
        {QStringLiteral("すべてを選択"), QKeySequence(Qt::CTRL | Qt::Key_A)},
    };
    EXPECT_EQ(shownItems(titles[1]->menu()), edit);
}

TEST_F(MenuBar1Test, EveryItemOfTheTableHasItsActionOnTheWindow) {
    // Every row of the menu table must exist on the window with AutoEnable set; separators have no
    // action of their own, so only the other rows are looked for on the menu bar view.
    for (const menubar::MenuRow& row : menubar::menuTable()) {
        SCOPED_TRACE(std::string(row.name));
        const auto item = window()->MenuItemAccessor<platform::MenuItem>(row.name);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->AutoEnable());
        if (!item->isSeparator()) {
            EXPECT_NE(window()->menuBarView()->actionFor(item.get()), nullptr);
        }
    }
}

TEST_F(MenuBar1Test, CutPasteAndUndoFromTheEditMenuActOnTheFocusedField) {
    // bosshp starts as 10000: Select All then Cut leaves it empty with 10000 on the clipboard.
    platform::TextField* boss = field("bosshp");
    focus(boss);
    choose("EditSelectAll");
    EXPECT_EQ(boss->selectedText(), QStringLiteral("10000"));
    choose("EditCut");
    EXPECT_EQ(boss->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("10000"));

    platform::TextField* name = field("TextField3");
    focus(name);
    // Cursor 2 sits after the first two characters of ギルディス, so the paste gives ギル10000ディス and
    // moves the cursor by five to 7; Undo takes back only that paste.
    name->setCursorPosition(2);
    choose("EditPaste");
    EXPECT_EQ(name->text(), QStringLiteral("ギル10000ディス"));
    EXPECT_EQ(name->cursorPosition(), 7);
    choose("EditUndo");
    EXPECT_EQ(name->text(), QStringLiteral("ギルディス"));
    // The cut field keeps its own change.
    EXPECT_EQ(boss->text(), QString());
}

TEST_F(MenuBar1Test, CopyAndClearFromTheEditMenuActOnTheFocusedField) {
    platform::TextField* hp = field("isyutohp");
    // Copy puts the field's 30 on the clipboard and leaves the field as it was; Clear then empties
    // the field.
    focus(hp);
    choose("EditSelectAll");
    choose("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("30"));
    EXPECT_EQ(hp->text(), QStringLiteral("30"));
    choose("EditClear");
    EXPECT_EQ(hp->text(), QString());
}

TEST_F(MenuBar1Test, EditItemsAreDisabledWhenTheyCannotAct) {
    platform::TextField* hp = field("isyutohp");
    focus(hp);
    hp->deselect();
    // Brings the actions' enabled states up to date with the selection just removed: Cut and Copy
    // need a selection, Select All and Quit do not.
    window()->menuBarView()->updateEnabled();
    EXPECT_FALSE(action("EditCut")->isEnabled());
    EXPECT_FALSE(action("EditCopy")->isEnabled());
    EXPECT_TRUE(action("EditSelectAll")->isEnabled());
    EXPECT_TRUE(action("FileQuit")->isEnabled());
}

// The shortcuts reach the hero's name field through its key hook, which lets
// every key through.
TEST_F(MenuBar1Test, CutAndPasteShortcutsActOnTheFocusedField) {
    platform::TextField* hero = field("TextField1");
    focus(hero);
    // Counts any modal box shown while the keys go in; none may appear.
    ModalBoxCatcher boxes;
    QTest::keyClick(hero, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(hero->selectedText(), QStringLiteral("イシュト"));
    QTest::keyClick(hero, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(hero->text(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("イシュト"));
    // Pasting twice doubles the name, and one Undo takes back only the second paste.
    QTest::keyClick(hero, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(hero, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(hero->text(), QStringLiteral("イシュトイシュト"));
    QTest::keyClick(hero, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hero->text(), QStringLiteral("イシュト"));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(MenuBar1Test, QuitItemEndsTheEventLoopWithZero) {
    QPointer<QAction> quit = action("FileQuit");
    ASSERT_NE(quit, nullptr);
    // The loop's result is compared with 0, the code Quit must end it with.
    EXPECT_EQ(runEventLoopWith([quit] { quit->trigger(); }), 0);
}

TEST_F(MenuBar1Test, QuitShortcutEndsTheEventLoopWithZero) {
    platform::TextField* hp = field("bosshp");
    focus(hp);
    // Held as a QPointer for the lambda that runs inside the loop.
    QPointer<platform::TextField> target = hp;
    EXPECT_EQ(
        runEventLoopWith([target] { QTest::keyClick(target, Qt::Key_Q, Qt::ControlModifier); }), 0);
    // The key went to the quit item, not into the field.
    EXPECT_EQ(hp->text(), QStringLiteral("10000"));
}

} // namespace
