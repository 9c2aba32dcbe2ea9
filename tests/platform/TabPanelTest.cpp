// TabPanel: pages from TabDefinition, and page controls that stay in window
// coordinates and show only while their page is current.
#include "TestWindow.h"

#include "platform/PushButton.h"
#include "platform/TabPanel.h"
#include "platform/core/Exceptions.h"

#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace platform;

namespace {

class TabPanelTest : public WindowFixture<> {
protected:
    void SetUp() override {
        // ASSERT_NO_FATAL_FAILURE stops this setup if the base setup failed, before the window is
        // used.
        ASSERT_NO_FATAL_FAILURE(WindowFixture::SetUp());
        // 751 by 441 holds the panel at (185, 140), 546 by 275: its right edge at 731 and its
        // bottom at 415 both fit.
        window->SetWidth(751);
        window->SetHeight(441);
    }

    // Builds TabPanel1 on page 0 with TabIndex 13. The definition gives one page per
    // "\r"-separated line, and value picks the page shown first.
    TabPanel* makePanel(const QString& definition, int value = 0) {
        PropertyListWriter list = controlList("TabPanel1", 185, 140, 546, 275, 0, 13);
        list.boolean("TabStop", true)
            .string("TabDefinition", definition)
            .boolean("SmallTabs", false)
            .int32("Value", value)
            .boolean("Visible", true)
            .string("HelpTag", "タブを選んでください")
            .boolean("AutoDeactivate", true)
            .boolean("Enabled", true)
            .string("TextFont", "System")
            .boolean("Bold", false)
            .boolean("Italic", false)
            .boolean("Underline", false)
            .string("InitialParent", "");
        return makeControl<TabPanel>(*window, ControlClass::TabPanel, "TabPanel1", list.bytes());
    }

    // The sixth controlList argument places the button on a page. InitialParent "TabPanel1" ties
    // it to that panel.
    PushButton* makePageButton(const QString& name, int page, int left, int top) {
        PropertyListWriter list = controlList(name, left, top, 80, 20, page, 0);
        list.string("Caption", name).boolean("Visible", true).string("InitialParent", "TabPanel1");
        return makeControl<PushButton>(*window, ControlClass::PushButton, name, list.bytes());
    }

    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
};

TEST_F(TabPanelTest, TabDefinitionGivesOnePagePerLine) {
    // Ten "\r" separators give eleven pages.
    TabPanel* panel = makePanel("全体\r1\r2\r3\r4\r5\r6\r7\r8\r9\r10");
    ASSERT_EQ(panel->count(), 11);
    EXPECT_EQ(panel->tabText(0), "全体");
    EXPECT_EQ(panel->tabText(10), "10");
    EXPECT_EQ(panel->TabDefinition(), "全体\r1\r2\r3\r4\r5\r6\r7\r8\r9\r10");
    EXPECT_EQ(panel->toolTip(), "タブを選んでください");
    EXPECT_FALSE(panel->SmallTabs());

    // A trailing "\r" adds no empty page, and an empty definition leaves no pages at all.
    panel->SetTabDefinition("a\rb\r");
    EXPECT_EQ(panel->count(), 2);
    panel->SetTabDefinition("");
    EXPECT_EQ(panel->count(), 0);
}

TEST_F(TabPanelTest, ValueChoosesThePageCountedFromZero) {
    TabPanel* panel = makePanel("a\rb\rc", 2);
    EXPECT_EQ(panel->currentIndex(), 2);
    EXPECT_EQ(panel->Value(), 2);
    panel->SetValue(0);
    EXPECT_EQ(panel->currentIndex(), 0);
}

TEST_F(TabPanelTest, PageControlShowsOnlyWhileItsPageIsChosenAndLiesInWindowCoordinates) {
    TabPanel* panel = makePanel("全体\r1\r2");
    // Page numbers run one above the panel's Value: page 1 shows at Value 0 and page 2 at Value 1.
    // Page 0 means on no page.
    PushButton* onSecond = makePageButton("PushButton3", 2, 200, 300);
    PushButton* onFirst = makePageButton("PushButton5", 1, 300, 300);
    show();

    // With Value 0, the page-1 button shows and the page-2 button is hidden.
    EXPECT_FALSE(onSecond->isVisible());
    EXPECT_TRUE(onFirst->isVisible());
    EXPECT_EQ(onSecond->PagePanel(), panel);
    // Page controls are children of the window's content, not of the panel, and keep the window
    // coordinates from their list.
    EXPECT_EQ(onSecond->parentWidget(), window->content());
    EXPECT_EQ(onSecond->geometry(), QRect(200, 300, 80, 20));

    QTabBar* tabs = panel->tabBar();
    // Clicking tab 1 sets Value to 1, which shows page 2's button and hides page 1's.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    EXPECT_EQ(panel->Value(), 1);
    EXPECT_TRUE(onSecond->isVisible());
    EXPECT_FALSE(onFirst->isVisible());
    // Above the panel: a click at its place reaches the button.
    EXPECT_EQ(window->content()->childAt(QPoint(240, 310)), onSecond);
    EXPECT_EQ(onSecond->mapTo(window->content(), QPoint(0, 0)), QPoint(200, 300));
}

TEST_F(TabPanelTest, PageControlThatIsNotVisibleStaysHiddenOnItsPage) {
    makePanel("a\rb");
    PushButton* hidden = makePageButton("Hidden", 1, 200, 300);
    // The button is on page 1, which is current at Value 0. Its own Visible false still keeps it
    // hidden when the window is shown.
    hidden->SetVisible(false);
    show();
    EXPECT_FALSE(hidden->isVisible());
    hidden->SetVisible(true);
    EXPECT_TRUE(hidden->isVisible());
}

TEST_F(TabPanelTest, HiddenOrDisabledPanelHidesOrDisablesItsPageControls) {
    TabPanel* panel = makePanel("a\rb");
    PushButton* button = makePageButton("Button", 1, 200, 300);
    show();
    // Hiding or disabling the panel reaches every control on its pages, and undoing it restores
    // them.
    panel->SetVisible(false);
    EXPECT_FALSE(button->isVisible());
    panel->SetVisible(true);
    EXPECT_TRUE(button->isVisible());
    panel->SetEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    panel->SetEnabled(true);
    EXPECT_TRUE(button->isEnabled());
}

// A control with page 0 and an empty InitialParent belongs to no panel and shows as usual.
TEST_F(TabPanelTest, ControlOnPageZeroOrWithoutParentStaysOnTheWindow) {
    makePanel("a\rb");
    PropertyListWriter list = controlList("Free", 10, 10, 80, 20, 0, 0);
    list.string("Caption", "free").string("InitialParent", "");
    auto* free = makeControl<PushButton>(*window, ControlClass::PushButton, "Free", list.bytes());
    show();
    EXPECT_EQ(free->PagePanel(), nullptr);
    EXPECT_TRUE(free->isVisible());
}

TEST_F(TabPanelTest, InitialParentNamingNoControlRaisesNilObjectException) {
    RectControl* control = window->New(ControlClass::PushButton);
    window->AddControl("Orphan", control);
    PropertyListWriter list;
    // The named parent does not exist among the window's controls, so applying the list raises
    // NilObjectException.
    list.int32("TabPanelIndex", 1).string("InitialParent", "NoSuchPanel");
    EXPECT_THROW(SetProperties(*control, list.bytes()), NilObjectException);
}

} // namespace
