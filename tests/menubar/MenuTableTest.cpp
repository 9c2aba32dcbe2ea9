// The menu bar's item table: the eleven items in creation order, with the
// shortcut that is the empty text kept apart from the one never set.
#include "menubar/MenuTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using menubar::MenuBuilder;
using menubar::MenuItemClass;
using menubar::MenuRow;
using menubar::menuTable;

namespace {

// One row the menu table must hold; kExpected gives the rows in the order menuTable() returns
// them, and the first test compares them index by index.
struct ExpectedItem {
    const char* name;
    MenuItemClass itemClass;
    const char* text;
    const char* shortcut; // nullptr: never set
    const char* parent;
    MenuBuilder builder;
};

// The two menu titles and EditClear have a set shortcut that is the empty text; only the two "-"
// separators have nullptr, so the check on the optional tells the cases apart.
const ExpectedItem kExpected[] = {
    {"FileMenu", MenuItemClass::MenuItem, "ファイル", "", "", MenuBuilder::Untitled0},
    {"FileQuit", MenuItemClass::QuitMenuItem, "終了", "Cmd+Q", "FileMenu", MenuBuilder::Untitled0},
    {"EditMenu", MenuItemClass::MenuItem, "編集", "", "", MenuBuilder::Untitled1},
    {"EditUndo", MenuItemClass::MenuItem, "元に戻す", "Cmd+Z", "EditMenu", MenuBuilder::Untitled1},
    {"UntitledMenu1", MenuItemClass::MenuItem, "-", nullptr, "EditMenu", MenuBuilder::Untitled1},
    {"EditCut", MenuItemClass::MenuItem, "カット", "Cmd+X", "EditMenu", MenuBuilder::Untitled1},
    {"EditCopy", MenuItemClass::MenuItem, "コピー", "Cmd+C", "EditMenu", MenuBuilder::Untitled1},
    {"EditPaste", MenuItemClass::MenuItem, "貼り付け", "Cmd+V", "EditMenu", MenuBuilder::Untitled1},
    {"EditClear", MenuItemClass::MenuItem, "削除", "", "EditMenu", MenuBuilder::Untitled1},
    {"UntitledMenu0", MenuItemClass::MenuItem, "-", nullptr, "EditMenu", MenuBuilder::Untitled1},
    {"EditSelectAll", MenuItemClass::MenuItem, "すべてを選択", "Cmd+A", "EditMenu",
     MenuBuilder::Untitled1},
};

} // namespace

TEST(MenuTable, ListsTheElevenItemsInCreationOrder) {
    // Asserting the count first stops the test before the loop could index kExpected past its
    // eleven entries.
    ASSERT_EQ(menuTable().size(), std::size(kExpected));
    for (std::size_t i = 0; i < menuTable().size(); ++i) {
        const MenuRow& row = menuTable()[i];
        const ExpectedItem& e = kExpected[i];
        // Tags every failure in this iteration with the item's name instead of only its index.
        SCOPED_TRACE(e.name);
        EXPECT_EQ(row.name, e.name);
        EXPECT_EQ(row.itemClass, e.itemClass);
        EXPECT_EQ(row.text, e.text);
        EXPECT_EQ(row.parent, e.parent);
        EXPECT_EQ(row.builder, e.builder);
        // A non-null expectation, even "", needs the optional to hold a value equal to it; nullptr
        // needs it empty.
        if (e.shortcut) {
            ASSERT_TRUE(row.keyboardShortcut.has_value());
            EXPECT_EQ(*row.keyboardShortcut, e.shortcut);
        } else {
            EXPECT_FALSE(row.keyboardShortcut.has_value());
        }
        // findMenuItem must give the address of the table's own row, so a copy would fail here.
        EXPECT_EQ(menubar::findMenuItem(e.name), &row);
    }
}

TEST(MenuTable, SeparatorsShortcutIsNeverSetWhileEditClearsIsTheEmptyText) {
    EXPECT_FALSE(menubar::findMenuItem("UntitledMenu0")->keyboardShortcut.has_value());
    EXPECT_FALSE(menubar::findMenuItem("UntitledMenu1")->keyboardShortcut.has_value());
    ASSERT_TRUE(menubar::findMenuItem("EditClear")->keyboardShortcut.has_value());
    EXPECT_TRUE(menubar::findMenuItem("EditClear")->keyboardShortcut->empty());
}

TEST(MenuTable, EachMenuTitleIsBuiltBeforeItsItems) {
    std::vector<std::string> titlesSoFar;
    int fileItems = 0, editItems = 0;
    for (const MenuRow& row : menuTable()) {
        // An empty parent marks a menu title; it is recorded so later rows can check that their
        // parent came before them.
        if (row.parent.empty()) {
            titlesSoFar.push_back(std::string(row.name));
            continue;
        }
        EXPECT_NE(std::find(titlesSoFar.begin(), titlesSoFar.end(), row.parent), titlesSoFar.end())
            << row.name;
        (row.parent == "FileMenu" ? fileItems : editItems)++;
    }
    // Any parent other than FileMenu counts as Edit: the 11 rows less 2 titles leave 1 + 8 items.
    EXPECT_EQ(fileItems, 1);
    EXPECT_EQ(editItems, 8);
    // Lookup is by whole name, so "Quit" must not match "FileQuit".
    EXPECT_EQ(menubar::findMenuItem("Quit"), nullptr);
}
