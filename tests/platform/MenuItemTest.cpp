// MenuItem: the tree of named items, lookups and shortcut texts.
#include "platform/MenuItem.h"
#include "platform/MenuBar.h"
#include "platform/QuitMenuItem.h"
#include "platform/Runtime.h"
#include "platform/core/Exceptions.h"

#include "support/GuiTest.h"

#include <QKeySequence>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The default argument is evaluated on each call, so every call without a third argument gets a
// fresh MenuItem. The quit row passes a QuitMenuItem instead.
std::shared_ptr<MenuItem> item(const QString& name, const QString& text,
                               std::shared_ptr<MenuItem> made = std::make_shared<MenuItem>()) {
    made->Constructor();
    made->SetName(name);
    made->SetAutoEnable(true);
    made->SetText(text);
    return made;
}

// Builds the tree File { Quit } and Edit { Undo, separator, Copy }.
class MenuItemTest : public GuiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        bar = std::make_shared<MenuBar>();
        bar->Append(item("FileMenu", "File"));
        bar->Child("FileMenu")->Append(item("FileQuit", "Quit", std::make_shared<QuitMenuItem>()));
        bar->Append(item("EditMenu", "Edit"));
        bar->Child("EditMenu")->Append(item("EditUndo", "Undo"));
        bar->Child("EditMenu")->Append(item("UntitledMenu1", "-"));
        bar->Child("EditMenu")->Append(item("EditCopy", "Copy"));
    }

    std::shared_ptr<MenuBar> bar;
};

// Child matches names case-sensitively and looks one level down only, so "EditCopy", which sits
// under EditMenu, is not found from the bar.
TEST_F(MenuItemTest, ChildFindsOnlyDirectChildren) {
    EXPECT_EQ(bar->Child("FileMenu")->Text(), "File");
    EXPECT_EQ(bar->Child("EditCopy"), nullptr);
    EXPECT_EQ(bar->Child("filemenu"), nullptr);
}

// Lookup reaches any depth and returns the same shared_ptr the tree holds, keeping the
// QuitMenuItem subclass intact.
TEST_F(MenuItemTest, LookupFindsItemsAnywhereBelow) {
    const std::shared_ptr<MenuItem> copy = bar->Lookup("EditCopy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, bar->Child("EditMenu")->Item(2));
    EXPECT_EQ(bar->Lookup("EditMenu"), bar->Child("EditMenu"));
    EXPECT_NE(dynamic_cast<QuitMenuItem*>(bar->Lookup("FileQuit").get()), nullptr);
    EXPECT_EQ(bar->Lookup("Nothing"), nullptr);
}

// Item counts from 0 in append order and returns nullptr outside 0 to Count() - 1. An item whose
// text is "-" is a separator.
TEST_F(MenuItemTest, CountAndItemFollowAppendOrder) {
    const std::shared_ptr<MenuItem> edit = bar->Child("EditMenu");
    EXPECT_EQ(bar->Count(), 2);
    EXPECT_EQ(edit->Count(), 3);
    EXPECT_EQ(edit->Item(0)->Name(), "EditUndo");
    EXPECT_TRUE(edit->Item(1)->isSeparator());
    EXPECT_EQ(edit->Item(3), nullptr);
    EXPECT_EQ(edit->Item(-1), nullptr);
    EXPECT_EQ(edit->Parent(), bar.get());
}

// Appending nil throws NilObjectException. Appending the item itself, or the bar under one of its
// descendants, throws RuntimeException.
TEST_F(MenuItemTest, AppendRejectsNilAndCycles) {
    const std::shared_ptr<MenuItem> edit = bar->Child("EditMenu");
    EXPECT_THROW(edit->Append(nullptr), NilObjectException);
    EXPECT_THROW(edit->Append(edit), RuntimeException);
    EXPECT_THROW(edit->Lookup("EditUndo")->Append(bar), RuntimeException);
}

struct ShortcutCase {
    const char* text;
    QKeySequence expected;
};

class ShortcutTest : public GuiTest, public ::testing::WithParamInterface<ShortcutCase> {};

// Cmd becomes Ctrl and Option becomes Alt. KeyboardShortcut still returns the text exactly as
// given.
TEST_P(ShortcutTest, CmdIsTheCommandKey) {
    MenuItem menuItem;
    menuItem.SetKeyboardShortcut(GetParam().text);
    EXPECT_EQ(menuItem.KeyboardShortcut(), GetParam().text);
    EXPECT_EQ(menuItem.keySequence(), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShortcutTest,
    ::testing::Values(ShortcutCase{"Cmd+Q", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                      ShortcutCase{"Cmd+Z", QKeySequence(Qt::CTRL | Qt::Key_Z)},
                      ShortcutCase{"Cmd+Shift+S", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                      ShortcutCase{"Option+X", QKeySequence(Qt::ALT | Qt::Key_X)},
                      ShortcutCase{"", QKeySequence()}));

// A text change two levels down raises the bar's changed signal exactly once.
TEST_F(MenuItemTest, ChangesBelowReachTheBar) {
    int changes = 0;
    QObject::connect(bar.get(), &MenuItem::changed, [&] { ++changes; });
    bar->Lookup("EditCopy")->SetText("Copy!");
    EXPECT_EQ(changes, 1);
}

// Action returns true only for the quit item, and the run that follows it exits with 0.
TEST_F(MenuItemTest, QuitItemQuitsWithZero) {
    EXPECT_TRUE(bar->Lookup("FileQuit")->Action());
    EXPECT_FALSE(bar->Lookup("EditCopy")->Action());
    EXPECT_EQ(RuntimeRun(), 0);
}

} // namespace
