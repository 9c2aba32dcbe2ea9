// The window's control table against what the game is known to have: the
// creation order and classes, the pages, the tab order on the window, the
// bindings, the flags, and the places of all 100 controls. What the property
// lists say too is checked against both in ControlFactsTest.cpp.
#include "window/ControlTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

using platform::ControlClass;
using window::Binding;
using window::ControlRow;
using window::controlTable;

namespace {

// Splits on single spaces only and drops empty words, so "a  b" gives {"a", "b"}; tabs or line
// breaks would stay inside a word, so the tables below separate entries with spaces alone.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty())
                out.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no space after it, so it is flushed here, after the loop.
    if (!word.empty())
        out.push_back(word);
    return out;
}

// Maps the class word after an entry's colon to its enum value; map::at throws std::out_of_range
// for an unknown word, so a misspelled class fails the calling test instead of matching some
// default.
ControlClass classNamed(const std::string& name) {
    static const std::map<std::string, ControlClass> classes = {
        {"ImageWell", ControlClass::ImageWell}, {"TextField", ControlClass::TextField},
        {"Label", ControlClass::Label},         {"PushButton", ControlClass::PushButton},
        {"TabPanel", ControlClass::TabPanel},   {"TextArea", ControlClass::TextArea},
        {"Separator", ControlClass::Separator},
    };
    return classes.at(name);
}

// Throws with the name rather than returning a null reference, so a misspelled name in a test
// fails loudly and names itself.
const ControlRow& row(std::string_view name) {
    const ControlRow* found = window::findControl(name);
    if (!found)
        throw std::runtime_error("no control " + std::string(name));
    return *found;
}

// The accessors in class-table order, which is creation order, with their classes.
const char* const kCreationOrder =
    "ImageWell1:ImageWell TextField1:TextField isyutohp:TextField Label1:Label Label2:Label "
    "TextField3:TextField bosshp:TextField Label3:Label PushButton1:PushButton "
    "TabPanel1:TabPanel girudesu1:ImageWell ImageWell3:ImageWell ImageWell4:ImageWell "
    "TextField2:TextField PushButton3:PushButton PushButton4:PushButton PushButton6:PushButton "
    "Label4:Label garahadhp:TextField PushButton7:PushButton TextField5:TextField Label5:Label "
    "garahadhp1:TextField PushButton5:PushButton ImageWell2:ImageWell TextField6:TextField "
    "Label6:Label garahadhp3:TextField PushButton8:PushButton PushButton9:PushButton "
    "ImageWell5:ImageWell TextField7:TextField Label7:Label garahadhp4:TextField "
    "PushButton10:PushButton PushButton11:PushButton ImageWell6:ImageWell ImageWell7:ImageWell "
    "TextField8:TextField TextField9:TextField Label9:Label Label8:Label PushButton12:PushButton "
    "PushButton13:PushButton PushButton14:PushButton PushButton15:PushButton "
    "garahadhp5:TextField garahadhp6:TextField PushButton18:PushButton ImageWell10:ImageWell "
    "PushButton20:PushButton TextField11:TextField ImageWell9:ImageWell TextField10:TextField "
    "Label11:Label garahadhp7:TextField Label12:Label garahadhp8:TextField "
    "PushButton19:PushButton ImageWell11:ImageWell ImageWell12:ImageWell TextField12:TextField "
    "TextField13:TextField Label13:Label Label14:Label garahadhp9:TextField "
    "garahadhp82:TextField PushButton21:PushButton PushButton22:PushButton "
    "PushButton23:PushButton PushButton24:PushButton Label15:Label TextArea1:TextArea "
    "Label16:Label Label17:Label TextArea2:TextArea Label18:Label Label19:Label Label20:Label "
    "Label21:Label Label22:Label Label23:Label Label24:Label Label25:Label TextArea3:TextArea "
    "TextArea4:TextArea Label26:Label TextArea5:TextArea TextArea6:TextArea TextArea7:TextArea "
    "PushButton17:PushButton TextArea8:TextArea TextArea9:TextArea TextArea10:TextArea "
    "TextArea11:TextArea Label27:Label Separator1:Separator Separator3:Separator Label28:Label "
    "Separator4:Separator";

// What lies on each page (0: the window), in creation order.
const std::map<int, std::string> kPages = {
    {0, "ImageWell1 TextField1 isyutohp Label1 Label2 TextField3 bosshp Label3 PushButton1 "
        "TabPanel1 Label27 Separator1 Separator3 Label28 Separator4"},
    {1, "girudesu1 PushButton5 Label15 Label17 TextArea2"},
    {2, "ImageWell3 TextField2 PushButton3 PushButton6 Label4 garahadhp TextArea1 Label16"},
    {3, "ImageWell4 PushButton4 PushButton7 TextField5 Label5 garahadhp1 Label18 TextArea3"},
    {4, "ImageWell2 TextField6 Label6 garahadhp3 PushButton8 PushButton9 TextArea4 Label26"},
    {5, "ImageWell5 TextField7 Label7 garahadhp4 PushButton10 PushButton11 Label19 TextArea5"},
    {6, "ImageWell6 TextField8 Label8 PushButton12 PushButton14 garahadhp5 Label20 TextArea6"},
    {7, "ImageWell7 TextField9 Label9 PushButton13 PushButton15 garahadhp6 Label21 TextArea7"},
    {8, "PushButton18 ImageWell9 TextField10 Label11 garahadhp7 Label22 PushButton17 TextArea8"},
    {9, "ImageWell10 PushButton20 TextField11 Label12 garahadhp8 PushButton19 Label23 TextArea9"},
    {10, "ImageWell11 TextField12 Label13 garahadhp9 PushButton21 PushButton23 Label24 TextArea10"},
    {11, "ImageWell12 TextField13 Label14 garahadhp82 PushButton22 PushButton24 Label25 "
         "TextArea11"},
};

} // namespace

// Row i (0-based) must carry number i + 1; for example, the tenth entry "TabPanel1:TabPanel" is
// row 10 at index 9. Each entry is split at its colon into the name before it and the class word
// after it.
TEST(ControlTable, HoldsTheHundredControlsInCreationOrderWithTheirClasses) {
    const auto expected = words(kCreationOrder);
    // Both sizes are asserted first, so the loop can index either sequence without running past
    // its end.
    ASSERT_EQ(expected.size(), 100u);
    ASSERT_EQ(controlTable().size(), 100u);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto colon = expected[i].find(':');
        const ControlRow& r = controlTable()[i];
        EXPECT_EQ(r.number, int(i) + 1);
        EXPECT_EQ(r.name, expected[i].substr(0, colon)) << "row " << i + 1;
        EXPECT_EQ(r.controlClass, classNamed(expected[i].substr(colon + 1))) << r.name;
    }
}

// Gathering the names in a set and expecting 100 of them shows that none repeats. findControl must
// return the row's own address, not an equal copy.
TEST(ControlTable, NamesAreDistinctAndFoundExactly) {
    std::set<std::string_view> names;
    for (const ControlRow& r : controlTable()) {
        names.insert(r.name);
        EXPECT_EQ(window::findControl(r.name), &r);
    }
    EXPECT_EQ(names.size(), 100u);
    // The three misses show that the lookup is exact. "BossHP" differs from the real "bosshp" only
    // in case, no TextField4 exists in the table, and the empty name finds nothing.
    EXPECT_EQ(window::findControl("BossHP"), nullptr);
    EXPECT_EQ(window::findControl("TextField4"), nullptr);
    EXPECT_EQ(window::findControl(""), nullptr);
}

// The seven counts add up to the whole table: 24 + 27 + 22 + 12 + 11 + 3 + 1 = 100.
TEST(ControlTable, CountsControlsByClass) {
    EXPECT_EQ(window::controlCount(ControlClass::TextField), 24);
    EXPECT_EQ(window::controlCount(ControlClass::Label), 27);
    EXPECT_EQ(window::controlCount(ControlClass::PushButton), 22);
    EXPECT_EQ(window::controlCount(ControlClass::ImageWell), 12);
    EXPECT_EQ(window::controlCount(ControlClass::TextArea), 11);
    EXPECT_EQ(window::controlCount(ControlClass::Separator), 3);
    EXPECT_EQ(window::controlCount(ControlClass::TabPanel), 1);
}

TEST(ControlTable, PutsEachControlOnItsPage) {
    std::map<int, std::vector<std::string>> actual;
    // Rows are grouped by page in table order, so each page's names come out in creation order and
    // compare directly with kPages.
    for (const ControlRow& r : controlTable())
        actual[r.page].push_back(std::string(r.name));
    // Equal sizes rule out a page number that kPages lacks, such as 12, which would otherwise go
    // unchecked.
    ASSERT_EQ(actual.size(), kPages.size());
    for (const auto& [page, names] : kPages)
        EXPECT_EQ(actual[page], words(names)) << "page " << page;
}

// The panel spans x 185 to 731 and y 140 to 415. The window is 751 by 441, the Width and Height of
// the window's own list. A right or bottom edge may lie exactly on the bound.
TEST(ControlTable, EveryControlLiesInsideTheWindowAndEveryPageControlInsideTheTabPanel) {
    const ControlRow& panel = row("TabPanel1");
    EXPECT_EQ(panel.left, 185);
    EXPECT_EQ(panel.top, 140);
    EXPECT_EQ(panel.left + panel.width, 731);
    EXPECT_EQ(panel.top + panel.height, 415);
    for (const ControlRow& r : controlTable()) {
        EXPECT_GE(r.left, 0) << r.name;
        EXPECT_GE(r.top, 0) << r.name;
        EXPECT_LE(r.left + r.width, 751) << r.name;
        EXPECT_LE(r.top + r.height, 441) << r.name;
        if (r.page != 0) {
            EXPECT_GE(r.left, 185) << r.name;
            EXPECT_GE(r.top, 140) << r.name;
            EXPECT_LE(r.left + r.width, 731) << r.name;
            EXPECT_LE(r.top + r.height, 415) << r.name;
        }
    }
}

// Page 0 holds 15 controls and 15 indices; sorting puts them in order whatever their creation
// order. Indices 2, 3, 11, 12 and 16 go unused.
TEST(ControlTable, WindowLevelTabIndicesHaveTheirGaps) {
    std::vector<int> window;
    for (const ControlRow& r : controlTable())
        if (r.page == 0)
            window.push_back(r.tabIndex);
    std::sort(window.begin(), window.end());
    EXPECT_EQ(window, (std::vector<int>{0, 1, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 17, 18, 19}));
}

TEST(ControlTable, TabIndicesAreDistinctWithinEachPage) {
    std::map<int, std::set<int>> seen;
    // insert's second member is false when the index is already taken on that page, so the failure
    // names the control that repeats it.
    for (const ControlRow& r : controlTable())
        EXPECT_TRUE(seen[r.page].insert(r.tabIndex).second) << r.name << " page " << r.page;
    // Pages "7" and "8" start their focus order above 0.
    EXPECT_EQ(*seen[8].begin(), 3);
    EXPECT_EQ(*seen[9].begin(), 1);
}

// The loop checks the rule both ways: a row binds Action exactly when it is a PushButton. The
// number list skips 2 and 16, which no PushButton carries, and gives 22 actions; with the single
// KeyDown that makes 23.
TEST(ControlTable, BindsEveryPushButtonsActionAndOnlyTheHeroNamesKeyDown) {
    std::set<std::string> expectedActions;
    for (int n : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24})
        expectedActions.insert("PushButton" + std::to_string(n));

    std::set<std::string> actions;
    std::vector<std::string> keyDowns;
    for (const ControlRow& r : controlTable()) {
        if (r.binding == Binding::Action)
            actions.insert(std::string(r.name));
        if (r.binding == Binding::KeyDown)
            keyDowns.push_back(std::string(r.name));
        EXPECT_EQ(r.binding == Binding::Action, r.controlClass == ControlClass::PushButton)
            << r.name;
    }
    EXPECT_EQ(actions, expectedActions);
    EXPECT_EQ(keyDowns, std::vector<std::string>{"TextField1"});
    EXPECT_EQ(actions.size() + keyDowns.size(), 23u);
}

TEST(ControlTable, ImageWellsNameTheirPictureItemsAndNothingElseDoes) {
    const std::map<std::string, std::string> expected = {
        {"ImageWell1", "isyuto"}, {"girudesu1", "girudesu"},    {"ImageWell3", "garahad"},
        {"ImageWell4", "kurea"},  {"ImageWell2", "zarumek"},    {"ImageWell5", "rudora"},
        {"ImageWell6", "adon"},   {"ImageWell7", "boinsan"},    {"ImageWell10", "ririsu"},
        {"ImageWell9", "kisaku"}, {"ImageWell11", "kihatiroo"}, {"ImageWell12", "saki"},
    };
    std::map<std::string, std::string> actual;
    // Only rows with a non-empty picture are gathered, so equality shows that these twelve
    // ImageWells, and no other control, name a picture; twelve is also the ImageWell count.
    for (const ControlRow& r : controlTable())
        if (!r.picture.empty())
            actual[std::string(r.name)] = std::string(r.picture);
    EXPECT_EQ(actual, expected);
}

TEST(ControlTable, GameStateFieldsStartWithTheirDefaults) {
    // The 24 keys are every TextField in the table: the names, the HP fields and the boss. row
    // throws on a misspelled key.
    const std::map<std::string, const char*> defaults = {
        {"TextField1", "イシュト"},    {"isyutohp", "30"},         {"TextField3", "ギルディス"},
        {"bosshp", "10000"},           {"TextField2", "ガラハド"}, {"garahadhp", "5000"},
        {"TextField5", "クレア"},      {"garahadhp1", "4000"},     {"TextField6", "ザルメク"},
        {"garahadhp3", "4000"},        {"TextField7", "ルドラ"},   {"garahadhp4", "3000"},
        {"TextField8", "アドン"},      {"garahadhp5", "2500"},     {"TextField9", "ボインさん"},
        {"garahadhp6", "2000"},        {"TextField10", "鬼作"},    {"TextField11", "リリス"},
        {"TextField12", "キハチロー"}, {"TextField13", "サキ"},    {"garahadhp7", "20"},
        {"garahadhp8", "200"},         {"garahadhp9", "20"},       {"garahadhp82", "30"},
    };
    for (const auto& [name, value] : defaults)
        EXPECT_EQ(row(name).text, value) << name;
}

TEST(ControlTable, CueTextsMarkTheHeroTheBossAndTheHpFields) {
    for (const ControlRow& r : controlTable()) {
        if (r.controlClass != ControlClass::TextField) {
            EXPECT_TRUE(r.cueText.empty()) << r.name;
            continue;
        }
        // For example, "TextField10" expects an empty cue, while "garahadhp5" and "bosshp" do not
        // start with "TextField" and so expect "HP". Every control that is not a TextField must
        // have no cue, matching CueText being carried only by TextField.
        const std::string_view expected = r.name == "TextField1"            ? "主人公"
                                          : r.name == "TextField3"          ? "bossna"
                                          : r.name.starts_with("TextField") ? ""
                                                                            : "HP";
        EXPECT_EQ(r.cueText, expected) << r.name;
    }
}

TEST(ControlTable, ProfileAreasShareSizeAndHelpTagExceptTextArea6) {
    for (const ControlRow& r : controlTable()) {
        if (r.controlClass != ControlClass::TextArea)
            continue;
        // All 11 TextAreas share one size.
        EXPECT_EQ(r.width, 280) << r.name;
        EXPECT_EQ(r.height, 166) << r.name;
        EXPECT_EQ(r.helpTag, r.name == "TextArea6" ? "" : "書き込み可") << r.name;
    }
}
