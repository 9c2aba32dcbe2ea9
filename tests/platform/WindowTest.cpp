// Window: construction hooks, the implicit-window list, the window's property
// list, control registry and the Tab chain.
#include "TestWindow.h"

#include "platform/Label.h"
#include "platform/MenuBar.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/TabPanel.h"
#include "platform/TextField.h"
#include "platform/core/Exceptions.h"

#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// A window list in the usual order of its 21 items.
QByteArray windowList(int width, int height, bool maximizeButton = false) {
    // Placement 2 and the minimum of 64 are checked in later tests. maximizeButton defaults to
    // false, which the look test expects to see as a missing maximize button.
    PropertyListWriter list;
    list.int32("Placement", 2)
        .int32("Width", width)
        .int32("Height", height)
        .int32("MinWidth", 64)
        .int32("MinHeight", 64)
        .int32("MaxWidth", 32000)
        .int32("MaxHeight", 32000)
        .int32("Frame", 0)
        .boolean("Composite", false)
        .boolean("HasBackColor", true)
        .color("BackColor", QColor(255, 255, 255))
        .string("Title", "テスト画面")
        .boolean("Visible", true)
        .boolean("FullScreen", false)
        .boolean("MenuBarVisible", true)
        .boolean("CloseButton", true)
        .boolean("Resizeable", true)
        .boolean("LiveResize", true)
        .boolean("MaximizeButton", maximizeButton)
        .boolean("MinimizeButton", true)
        .int32("MacProcID", 0);
    return list.bytes();
}

// One top item, named "FileMenu" and showing "File", which is enough for the window to show a menu
// bar.
std::shared_ptr<MenuBar> smallMenuBar() {
    auto bar = std::make_shared<MenuBar>();
    auto file = std::make_shared<MenuItem>();
    file->SetName("FileMenu");
    file->SetText("File");
    bar->Append(file);
    return bar;
}

using WindowTest = GuiTest;

// Nothing should be listed under "TestWindow" at the start, since the fixture removes each test's
// windows after it.
TEST_F(WindowTest, ConstructorListsTheWindowThenRunsLayoutThenCreateControls) {
    EXPECT_EQ(GetImplicitWindow("TestWindow"), nullptr);
    auto* window = new TestWindow;
    Window* foundDuringHooks = nullptr;
    window->onCreateControls = [&](TestWindow&) {
        // Looked up while CreateControls runs, so the check shows the window is already listed
        // during its hooks.
        foundDuringHooks = GetImplicitWindow("TestWindow");
    };
    window->Constructor();
    EXPECT_EQ(window->hooksRun, QStringList({"Layout", "CreateControls"}));
    EXPECT_EQ(foundDuringHooks, window);
    EXPECT_EQ(GetImplicitWindow("TestWindow"), window);
    // A name that no window uses yields nullptr.
    EXPECT_EQ(GetImplicitWindow("OtherWindow"), nullptr);
}

TEST_F(WindowTest, HookThatThrowsLeavesTheWindowUnlisted) {
    auto* window = new TestWindow;
    // The exception leaves Constructor, CreateControls never runs, and the window must not stay in
    // the list.
    window->onLayout = [](TestWindow&) { throw NilObjectException("no menu bar"); };
    EXPECT_THROW(window->Constructor(), NilObjectException);
    EXPECT_EQ(window->hooksRun, QStringList({"Layout"}));
    EXPECT_EQ(GetImplicitWindow("TestWindow"), nullptr);
}

TEST_F(WindowTest, ClosedWindowLeavesTheListAndIsDeleted) {
    // A QPointer lets the test see the deletion without holding a dangling pointer.
    QPointer<TestWindow> window = new TestWindow;
    window->Constructor();
    window->show();
    ASSERT_TRUE(window->close());
    // The window leaves the list as soon as it closes, but it is deleted later.
    EXPECT_EQ(GetImplicitWindow("TestWindow"), nullptr);
    // This delivers the pending deferred deletions now, so the QPointer becomes null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(WindowTest, DestroyedWindowLeavesTheList) {
    auto* window = new TestWindow;
    window->Constructor();
    // Deleting without closing must unlist the window as well.
    delete window;
    EXPECT_EQ(GetImplicitWindow("TestWindow"), nullptr);
}

TEST_F(WindowTest, WindowListGivesTheContentItsSizeAndTheWindowItsLook) {
    auto* window = new TestWindow;
    // The menu bar is set before the list is applied. The list's 751 by 441 is the size of the
    // content area, so the outer window is taller by the height of the menu bar.
    window->onLayout = [](TestWindow& w) {
        w.SetMenuBar(smallMenuBar());
        SetProperties(w, windowList(751, 441));
    };
    window->Constructor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "テスト画面");
    EXPECT_EQ(window->content()->size(), QSize(751, 441));
    EXPECT_EQ(window->Width(), 751);
    EXPECT_EQ(window->Height(), 441);
    QMenuBar* bar = window->menuBarWidget();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->geometry().top(), 0);
    // QRect's bottom is inclusive, so the content starts on the row just below the bar.
    EXPECT_EQ(window->content()->y(), bar->geometry().bottom() + 1);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);
    // HasBackColor true makes the content fill its background with BackColor.
    EXPECT_TRUE(window->content()->autoFillBackground());
    EXPECT_EQ(window->content()->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(window->Placement(), 2);
    EXPECT_TRUE(window->LiveResize());
    EXPECT_FALSE(window->Composite());
}

TEST_F(WindowTest, MinimumAndMaximumSizesBoundTheContent) {
    auto* window = new TestWindow;
    // No Constructor here: the list's Visible true shows the window directly.
    window->SetMenuBar(smallMenuBar());
    SetProperties(*window, windowList(300, 200));
    // These maximums, set after the list, replace its 32000.
    window->SetMaxWidth(400);
    window->SetMaxHeight(250);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    // The resize is asynchronous, so the test waits. The content is clamped to the list's 64 by 64
    // minimum, and the message prints the actual size on failure.
    window->resize(10, 10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->content()->size() == QSize(64, 64); }))
        << window->content()->width() << "x" << window->content()->height();
    // Here the content is clamped to the 400 by 250 maximum set above.
    window->resize(2000, 2000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->content()->size() == QSize(400, 250); }))
        << window->content()->width() << "x" << window->content()->height();
}

TEST_F(WindowTest, NewControlIsOwnedByTheWindowAndFoundByNameOnceRegistered) {
    QPointer<TestWindow> window = new TestWindow;
    // New parents the widget to the content area, but the control is not found by name until
    // AddControl runs.
    RectControl* control = window->New(ControlClass::TextField);
    EXPECT_EQ(control->controlWidget()->parentWidget(), window->content());
    EXPECT_EQ(control->container(), window.data());
    EXPECT_EQ(window->ControlByName("TextField1"), nullptr);

    window->AddControl("TextField1", control);
    EXPECT_EQ(window->ControlByName("TextField1"), control);
    EXPECT_EQ(control->Name(), "TextField1");
    // Lookup is exact: a different case or a prefix finds nothing.
    EXPECT_EQ(window->ControlByName("textfield1"), nullptr);
    EXPECT_EQ(window->ControlByName("TextField"), nullptr);

    QPointer<QWidget> widget = control->controlWidget();
    // The widget is a child of the window's content, so deleting the window deletes it too.
    delete window.data();
    EXPECT_TRUE(widget.isNull());
}

TEST_F(WindowTest, RenamedControlIsFoundUnderItsNewName) {
    auto* window = new TestWindow;
    RectControl* control = window->New(ControlClass::Label);
    window->AddControl("Old", control);
    // Renaming a registered control updates the registry; the old name finds nothing.
    control->SetName("New");
    EXPECT_EQ(window->ControlByName("New"), control);
    EXPECT_EQ(window->ControlByName("Old"), nullptr);
}

// The controls are made in the hidden window and appear with it, each as its
// own Visible says.
TEST_F(WindowTest, WindowMadeVisibleByItsListShowsOnceItsControlsExist) {
    auto* window = new TestWindow;
    // It starts out true, so the check below also fails if the hook never ran.
    bool visibleWhileCreating = true;
    // The list sets Visible true, yet the window must stay hidden while its controls are made, and
    // show only afterwards.
    window->onLayout = [](TestWindow& w) { SetProperties(w, windowList(300, 200)); };
    window->onCreateControls = [&](TestWindow& w) {
        visibleWhileCreating = w.isVisible();
        makeControl<TextField>(w, ControlClass::TextField, "Shown",
                               controlList("Shown", 10, 10, 80, 22).bytes());
        auto hiddenList = controlList("Hidden", 10, 40, 80, 22);
        // The common head has no Visible item, so this is the only one in the list.
        hiddenList.boolean("Visible", false);
        makeControl<TextField>(w, ControlClass::TextField, "Hidden", hiddenList.bytes());
    };
    window->Constructor();
    EXPECT_FALSE(visibleWhileCreating);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->Visible());
    EXPECT_TRUE(window->ControlByName("Shown")->controlWidget()->isVisible());
    EXPECT_FALSE(window->ControlByName("Hidden")->controlWidget()->isVisible());
}

TEST_F(WindowTest, WindowWhoseListLeavesItInvisibleStaysHidden) {
    auto* window = new TestWindow;
    window->onLayout = [](TestWindow& w) {
        SetProperties(w, windowList(300, 200));
        // SetVisible(false) runs after the list and must win over the list's Visible true.
        w.SetVisible(false);
    };
    window->Constructor();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowTest, ControlMadeAfterTheWindowShowsIsShownToo) {
    auto* window = new TestWindow;
    // This window is shown without Constructor; a control added later must show at once.
    window->SetVisible(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* field = makeControl<TextField>(*window, ControlClass::TextField, "Field",
                                         controlList("Field", 10, 10, 80, 22).bytes());
    EXPECT_TRUE(field->isVisible());
}

// Controls on the window and on two pages of a panel, created in an order
// unlike their TabIndex.
TEST_F(WindowTest, TabKeyFollowsTabIndexOnTheWindowAndWithinEachPage) {
    auto* window = new TestWindow;
    window->SetWidth(600);
    window->SetHeight(400);
    window->onCreateControls = [](TestWindow& w) {
        // A field on page 1 or 2 gets InitialParent "Panel" and a top of 200, inside the panel's
        // 100 to 350.
        auto field = [&w](const QString& name, int page, int tabIndex, int left) {
            PropertyListWriter list =
                controlList(name, left, page ? 200 : 10, 60, 22, page, tabIndex);
            list.string("InitialParent", page ? "Panel" : "");
            makeControl<TextField>(w, ControlClass::TextField, name, list.bytes());
        };
        field("A", 0, 5, 10);
        field("B", 0, 1, 80);
        PropertyListWriter panel = controlList("Panel", 0, 100, 500, 250, 0, 7);
        // Two pages, "one" and "two"; a Value of 0 shows the first.
        panel.string("TabDefinition", "one\rtwo").int32("Value", 0);
        makeControl<TabPanel>(w, ControlClass::TabPanel, "Panel", panel.bytes());
        // The window level by TabIndex is then B 1, C 3, A 5 and Panel 7. From B, Tab visits C, A,
        // the panel's tab bar, then the shown page's fields by their own TabIndex, and wraps back
        // to B.
        field("C", 0, 3, 150);
        field("P2", 1, 2, 10);
        field("Q1", 2, 0, 80);
        field("P1", 1, 0, 150);
        field("Q2", 2, 4, 220);
    };
    window->Constructor();
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    auto tabThrough = [&](int presses) {
        QStringList names;
        for (int i = 0; i < presses; ++i) {
            // Each press goes to whatever has the focus now, since the focus moves with every
            // press.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            // A focused widget that fromWidget maps to no control is recorded as the panel's tab
            // bar.
            names << (RectControl::fromWidget(focus) ? focus->objectName()
                                                     : QStringLiteral("(tab bar)"));
        }
        return names;
    };
    window->ControlByName("B")->controlWidget()->setFocus();
    // Page "one" shows: its controls follow the panel.
    EXPECT_EQ(tabThrough(6), QStringList({"C", "A", "(tab bar)", "P1", "P2", "B"}));

    // On page two, Q1 (0) and Q2 (4) take the place of P1 and P2.
    RuntimeCheckCast<TabPanel>(window->ControlByName("Panel"))->setCurrentIndex(1);
    window->ControlByName("B")->controlWidget()->setFocus();
    EXPECT_EQ(tabThrough(6), QStringList({"C", "A", "(tab bar)", "Q1", "Q2", "B"}));
}

TEST_F(WindowTest, TabIndexChangedLaterIsFollowed) {
    auto* window = new TestWindow;
    auto* first = makeControl<TextField>(*window, ControlClass::TextField, "First",
                                         controlList("First", 0, 0, 60, 22, 0, 0).bytes());
    auto* second = makeControl<TextField>(*window, ControlClass::TextField, "Second",
                                          controlList("Second", 70, 0, 60, 22, 0, 1).bytes());
    // The controls here are made before Constructor runs.
    window->Constructor();
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Changed after the window shows: First's 9 now comes after Second's 1, so Tab goes from
    // Second to First and then wraps back to Second.
    first->SetTabIndex(9);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

} // namespace
