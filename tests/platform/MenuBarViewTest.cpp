// MenuBarView: the window's menus built from a shared MenuBar, and the
// standard Edit items acting on the focused text.
#include "TestWindow.h"

#include "platform/MenuBar.h"
#include "platform/MenuBarView.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/QuitMenuItem.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// One item of the test bar. A nullptr shortcut means no shortcut is set, while "" sets an empty
// one, and quits makes the row a QuitMenuItem.
struct Row {
    const char* name;
    const char* text;
    const char* shortcut;
    const char* parent; // empty: a title on the bar
    bool quits;
};

// A File and an Edit menu, built the way a program builds its bar.
constexpr Row kRows[] = {
    {"FileMenu", "File", "", "", false},
    {"FileQuit", "Quit", "Cmd+Q", "FileMenu", true},
    {"EditMenu", "Edit", "", "", false},
    {"EditUndo", "Undo", "Cmd+Z", "EditMenu", false},
    {"UntitledMenu1", "-", nullptr, "EditMenu", false},
    {"EditCut", "Cut", "Cmd+X", "EditMenu", false},
    {"EditCopy", "Copy", "Cmd+C", "EditMenu", false},
    {"EditPaste", "Paste", "Cmd+V", "EditMenu", false},
    {"EditClear", "Clear", "", "EditMenu", false},
    {"UntitledMenu0", "-", nullptr, "EditMenu", false},
    {"EditSelectAll", "Select All", "Cmd+A", "EditMenu", false},
};

// Walks kRows in order. A child row's parent must be a title appended earlier, because Child
// searches only the bar's direct children.
std::shared_ptr<MenuBar> buildBar() {
    auto bar = std::make_shared<MenuBar>();
    for (const Row& row : kRows) {
        std::shared_ptr<MenuItem> item =
            row.quits ? std::make_shared<QuitMenuItem>() : std::make_shared<MenuItem>();
        item->SetName(row.name);
        item->SetAutoEnable(true);
        item->SetText(QString::fromUtf8(row.text));
        // The separator rows skip this call. EditClear sets "", which gives it an empty key
        // sequence.
        if (row.shortcut)
            item->SetKeyboardShortcut(row.shortcut);
        // The first character is tested, so an empty parent string makes the row a title on the
        // bar.
        if (*row.parent)
            bar->Child(row.parent)->Append(item);
        else
            bar->Append(item);
    }
    return bar;
}

class MenuBarViewTest : public WindowFixture<> {
protected:
    // Clearing the clipboard first keeps Paste disabled until a test puts text there. The window
    // is shown and made active so that focus, typing and the Edit items act on its fields.
    void SetUp() override {
        QGuiApplication::clipboard()->clear();
        bar = buildBar();
        ASSERT_NO_FATAL_FAILURE(WindowFixture::SetUp());
        window->SetMenuBar(bar);
        first = makeControl<TextField>(*window, ControlClass::TextField, "First",
                                       controlList("First", 10, 10, 120, 22).bytes());
        second = makeControl<TextField>(*window, ControlClass::TextField, "Second",
                                        controlList("Second", 10, 40, 120, 22).bytes());
        button = makeControl<PushButton>(*window, ControlClass::PushButton, "Button",
                                         controlList("Button", 10, 70, 80, 22).bytes());
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // The clipboard is cleared again so text from this test cannot enable Paste in the next one.
    void TearDown() override {
        GuiTest::TearDown();
        QGuiApplication::clipboard()->clear();
    }

    // Lookup searches the whole tree. The window's view then maps that item to the QAction it
    // built for it.
    QAction* action(const QString& name) {
        return window->menuBarView()->actionFor(bar->Lookup(name).get());
    }
    // Chooses the item as the player would; a disabled item does nothing.
    void choose(const QString& name) { action(name)->trigger(); }

    // Kept here so tests can change items after the window shows them, or hand the same bar to
    // another window.
    std::shared_ptr<MenuBar> bar;
    TextField* first = nullptr;
    TextField* second = nullptr;
    PushButton* button = nullptr;
};

// The Edit menu holds eight actions: Undo, separator, Cut, Copy, Paste, Clear, separator, Select
// All. That puts the separators at 1 and 6, and "Cmd+Q" comes out as Ctrl+Q.
TEST_F(MenuBarViewTest, BarShowsTitlesItemsSeparatorsAndShortcuts) {
    QMenuBar* menuBar = window->menuBarWidget();
    const QList<QAction*> titles = menuBar->actions();
    ASSERT_EQ(titles.size(), 2);
    EXPECT_EQ(titles[0]->text(), "File");
    EXPECT_EQ(titles[1]->text(), "Edit");
    const QList<QAction*> edit = titles[1]->menu()->actions();
    ASSERT_EQ(edit.size(), 8);
    EXPECT_TRUE(edit[1]->isSeparator());
    EXPECT_TRUE(edit[6]->isSeparator());
    EXPECT_EQ(edit[7]->text(), "Select All");
    EXPECT_EQ(action("FileQuit")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(action("EditClear")->shortcut(), QKeySequence());
    EXPECT_EQ(action("FileQuit")->menuRole(), QAction::QuitRole);
    EXPECT_TRUE(action("FileQuit")->isEnabled());
}

// processEvents lets the item's change reach both windows' views before their action texts are
// read.
TEST_F(MenuBarViewTest, WindowsSharingTheBarShowTheSameItemsAndFollowTheirChanges) {
    auto* other = new TestWindow;
    other->SetMenuBar(bar);
    EXPECT_EQ(other->MenuBar(), window->MenuBar());
    bar->Lookup("EditCopy")->SetText("Duplicate");
    QCoreApplication::processEvents();
    EXPECT_EQ(action("EditCopy")->text(), "Duplicate");
    EXPECT_EQ(other->menuBarView()->actionFor(bar->Lookup("EditCopy").get())->text(), "Duplicate");
}

// Each Edit item acts only on the focused field. Cut empties First, and two Pastes into Second
// give "hellohello". Undo in First restores "hello", and copying selection (1, 2) gives "el".
// Clear then removes it, leaving "hlo" with Second untouched.
TEST_F(MenuBarViewTest, EditItemsActOnTheFocusedField) {
    first->setFocus();
    QTest::keyClicks(first, "hello");

    choose("EditSelectAll");
    EXPECT_EQ(first->selectedText(), "hello");
    choose("EditCut");
    EXPECT_EQ(first->Text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");

    second->setFocus();
    choose("EditPaste");
    choose("EditPaste");
    EXPECT_EQ(second->Text(), "hellohello");

    first->setFocus();
    choose("EditUndo");
    EXPECT_EQ(first->Text(), "hello");

    first->setSelection(1, 2);
    choose("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "el");
    choose("EditClear");
    EXPECT_EQ(first->Text(), "hlo");
    EXPECT_EQ(second->Text(), "hellohello");
}

// Enablement follows the focused widget. An empty field enables none, because SetUp cleared the
// clipboard. Typed text adds Undo and Select All, a selection adds Cut, Copy and Clear, and
// clipboard text adds Paste.
TEST_F(MenuBarViewTest, EditItemsAreDisabledWhenTheyCannotAct) {
    const QStringList edits = {"EditUndo",  "EditCut",   "EditCopy",
                               "EditPaste", "EditClear", "EditSelectAll"};
    auto enabledItems = [&] {
        QStringList names;
        for (const QString& name : edits) {
            if (action(name)->isEnabled())
                names << name;
        }
        return names;
    };
    first->setFocus();
    EXPECT_EQ(enabledItems(), QStringList());

    QTest::keyClicks(first, "abc");
    EXPECT_EQ(enabledItems(), QStringList({"EditUndo", "EditSelectAll"}));

    first->selectAll();
    EXPECT_EQ(enabledItems(),
              QStringList({"EditUndo", "EditCut", "EditCopy", "EditClear", "EditSelectAll"}));

    QGuiApplication::clipboard()->setText("x");
    EXPECT_TRUE(action("EditPaste")->isEnabled());

    // Once the field is read-only, only Copy and Select All stay enabled, even though the field's
    // typed text could otherwise be undone.
    first->SetReadOnly(true);
    first->deselect();
    first->selectAll();
    EXPECT_EQ(enabledItems(), QStringList({"EditCopy", "EditSelectAll"}));

    // A push button has no text, so every Edit item turns off.
    button->setFocus();
    EXPECT_EQ(enabledItems(), QStringList());
    // What is not an Edit item stays enabled.
    EXPECT_TRUE(action("FileQuit")->isEnabled());
    EXPECT_TRUE(action("EditMenu")->isEnabled());
}

// The clipboard receives the area's "\r" line break as "\n". Undo after Clear restores the stored
// "\r" form.
TEST_F(MenuBarViewTest, EditItemsActOnATextArea) {
    auto* area = makeControl<TextArea>(*window, ControlClass::TextArea, "Area",
                                       controlList("Area", 150, 10, 200, 100).bytes());
    area->SetText("one\rtwo");
    area->setFocus();
    choose("EditSelectAll");
    choose("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "one\ntwo");
    choose("EditClear");
    EXPECT_EQ(area->Text(), "");
    choose("EditUndo");
    EXPECT_EQ(area->Text(), "one\rtwo");
}

} // namespace
