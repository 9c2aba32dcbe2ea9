// A control talks to what holds it through ControlContainer and PageHolder
// alone: here, stand-ins that are neither a window nor a tab panel.
#include "platform/ControlHolders.h"
#include "platform/PushButton.h"
#include "platform/RectControl.h"
#include "platform/core/Exceptions.h"

#include "support/GuiTest.h"

#include <QWidget>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

using namespace platform;

namespace {

class StandInContainer : public QWidget, public ControlContainer {
public:
    std::map<QString, RectControl*> byName;
    std::vector<std::pair<QString, QString>> renames; // old, new
    int tabOrderChanges = 0;

    RectControl* ControlByName(const QString& name) const override {
        const auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second;
    }
    void controlRenamed(RectControl* control, const QString& oldName) override {
        // Pairs the name before the change with the control's name now, so a first
        // SetName("First") on an unnamed control records ("", "First").
        renames.emplace_back(oldName, control->Name());
    }
    void tabOrderChanged() override { ++tabOrderChanges; }
};

class StandInPages : public QWidget, public RectControl, public PageHolder {
public:
    explicit StandInPages(QWidget* parent) : QWidget(parent), RectControl(this) {}

    std::vector<RectControl*> members;
    std::set<std::int32_t> shownPages;
    bool pagesEnabled = true;

    void addPageControl(RectControl* control) override { members.push_back(control); }
    void removePageControl(RectControl* control) override { std::erase(members, control); }
    bool showsPage(std::int32_t page) const override { return shownPages.contains(page); }
    bool enablesPage(std::int32_t) const override { return pagesEnabled; }
};

using ControlHoldersTest = GuiTest;

TEST_F(ControlHoldersTest, ControlReportsRenamesAndTabOrderAndLooksUpNamesInItsContainer) {
    StandInContainer box;
    auto* button = new PushButton(&box);
    // A control has no container until setContainer gives it one.
    EXPECT_EQ(button->container(), nullptr);
    button->setContainer(&box, &box);

    button->SetName("First");
    button->SetName("Second");
    const std::vector<std::pair<QString, QString>> renames{{"", "First"}, {"First", "Second"}};
    EXPECT_EQ(box.renames, renames);

    // Each of these setters must tell the container exactly once that the tab order changed.
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { button->SetTabIndex(3); },
             [&] { button->SetTabPanelIndex(1); },
             [&] { button->SetInitialParent(""); },
         }) {
        const int before = box.tabOrderChanges;
        change();
        EXPECT_EQ(box.tabOrderChanges, before + 1);
    }

    // A name that ControlByName cannot find raises, and the stored initial parent stays empty.
    EXPECT_THROW(button->SetInitialParent("Missing"), NilObjectException);
    EXPECT_EQ(button->InitialParent(), "");
    // A control that holds no pages leaves the other where it is.
    auto* other = new PushButton(&box);
    box.byName["Other"] = other;
    button->SetInitialParent("Other");
    EXPECT_EQ(button->InitialParent(), "Other");
    EXPECT_EQ(button->PagePanel(), nullptr);

    // A container that is gone is told nothing more.
    auto gone = std::make_unique<StandInContainer>();
    // Once this container is destroyed, container() answers null, renames and tab-index changes go
    // nowhere, and naming an initial parent raises because there is nothing left to search.
    button->setContainer(gone.get(), gone.get());
    gone.reset();
    EXPECT_EQ(button->container(), nullptr);
    button->SetName("Third");
    button->SetTabIndex(4);
    EXPECT_THROW(button->SetInitialParent("Other"), NilObjectException);
}

TEST_F(ControlHoldersTest, PageControlJoinsItsHolderAndShowsAsTheHolderSays) {
    StandInContainer box;
    auto* pages = new StandInPages(&box);
    box.byName["Pages"] = pages;
    auto* button = new PushButton(&box);
    button->setContainer(&box, &box);
    button->SetTabPanelIndex(2);
    // Naming a page holder as the initial parent joins the button to it, on page 2; with no page
    // shown yet, the button starts hidden.
    button->SetInitialParent("Pages");
    EXPECT_EQ(button->PagePanel(), pages);
    EXPECT_EQ(pages->members, std::vector<RectControl*>{button});
    EXPECT_FALSE(button->isShown());
    EXPECT_TRUE(button->isHidden());

    pages->shownPages = {2};
    // The holder's answers changed behind the button's back, so updateShown must be called for the
    // button to ask again.
    button->updateShown();
    EXPECT_TRUE(button->isShown());
    EXPECT_FALSE(button->isHidden());
    pages->pagesEnabled = false;
    button->updateShown();
    // A holder that does not enable the page disables the button.
    EXPECT_FALSE(button->isEnabled());

    // Page 0 is no page: the holder has no say.
    button->SetTabPanelIndex(0);
    EXPECT_EQ(button->PagePanel(), nullptr);
    EXPECT_TRUE(button->isEnabled());

    // Clearing the initial parent takes the button out of the holder, and deleting the button does
    // the same, so the holder is left with no pointer to a control that is gone.
    button->SetInitialParent("");
    EXPECT_TRUE(pages->members.empty());
    button->SetInitialParent("Pages");
    EXPECT_EQ(pages->members.size(), 1u);
    delete button;
    EXPECT_TRUE(pages->members.empty());
}

} // namespace
