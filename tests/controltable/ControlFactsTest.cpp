// What the control table and the property lists both tell of the controls:
// one row per fact, each checked against either source, the table's rows as
// the window makes its controls from them and the lists as they read back
// with the property types the classes are known to have.
#include "KnownProperties.h"

#include "platform/core/Utf8.h"
#include "window/ControlTable.h"
#include "window/PropertyLists.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

using platform::ControlClass;
using platform::qs;

namespace {

// One control as a source tells it.
struct Told {
    int number; // creation order, 1 to 100
    std::string name;
    ControlClass controlClass;
    int page;
    QString initialParent; // empty where there is none
    bool autoDeactivate;
    std::optional<int> textAlign; // none where the source carries none
    QString text;                 // its Text, or a push button's Caption
};

// What a source tells of every control and of the tab panel's pages.
struct Telling {
    std::vector<Told> controls;
    QByteArray tabDefinition; // UTF-8
};

// Copies each table row as it stands: qs turns the row's strings into QStrings, and the tab
// definition's bytes are copied without re-encoding.
Telling fromControlTable() {
    Telling told;
    for (const window::ControlRow& r : window::controlTable()) {
        told.controls.push_back({r.number, std::string(r.name), r.controlClass, r.page,
                                 qs(r.initialParent()), r.autoDeactivate, r.textAlign, qs(r.text)});
    }
    const std::string_view definition = window::tabPanelDefinition();
    told.tabDefinition = QByteArray(definition.data(), qsizetype(definition.size()));
    return told;
}

// The lists carry no class: the table's row of the same number gives it.
// An item that the class always carries is looked up with at(), so a list
// without it fails the fact.
Telling fromPropertyLists() {
    Telling told;
    const auto lists = window::propertyLists();
    // List entry n is read with the class of table row n − 1.
    for (std::size_t number = 1; number < lists.size(); ++number) {
        const ControlClass controlClass = window::controlTable()[number - 1].controlClass;
        const auto values = valuesOf(readControlList(lists[number], controlClass));
        // An absent optional string item gives an empty QString, which matches the table's empty
        // parent.
        const auto string = [&values](const char* name) {
            const auto found = values.find(name);
            return found == values.end() ? QString() : std::get<QString>(found->second);
        };
        // textAlign and text start empty; the switch below fills only what each class carries.
        Told control{int(number),
                     std::get<QString>(values.at("Name")).toStdString(),
                     controlClass,
                     std::get<std::int32_t>(values.at("TabPanelIndex")),
                     string("InitialParent"),
                     std::get<bool>(values.at("AutoDeactivate")),
                     std::nullopt,
                     {}};
        switch (controlClass) {
        case ControlClass::Label:
            control.textAlign = std::get<std::int32_t>(values.at("TextAlign"));
            control.text = std::get<QString>(values.at("Text"));
            break;
        case ControlClass::TextField:
        case ControlClass::TextArea:
            control.text = std::get<QString>(values.at("Text"));
            break;
        case ControlClass::PushButton:
            control.text = std::get<QString>(values.at("Caption"));
            break;
        case ControlClass::TabPanel:
            // Re-encoded to UTF-8 so it compares byte for byte with the table's definition.
            told.tabDefinition = std::get<QString>(values.at("TabDefinition")).toUtf8();
            break;
        case ControlClass::ImageWell:
        case ControlClass::Separator:
            break;
        }
        // Pushed for every class, tab panel included, so both sources give the same count.
        told.controls.push_back(control);
    }
    return told;
}

struct Source {
    const char* name;
    Telling (*tell)();
};

void PrintTo(const Source& source, std::ostream* out) {
    *out << source.name;
}

// Each fact is checked against each source, so a disagreement shows which source broke it.
const Source kSources[] = {
    {"ControlTable", fromControlTable},
    {"PropertyLists", fromPropertyLists},
};

// Throws instead of failing an expectation, so a missing control ends the fact at once.
const Told& named(const Telling& told, const std::string& name) {
    const auto found = std::find_if(told.controls.begin(), told.controls.end(),
                                    [&](const Told& c) { return c.name == name; });
    if (found == told.controls.end())
        throw std::runtime_error("no control " + name);
    return *found;
}

// Collects names in creation order, so any other control with AutoDeactivate off adds its name and
// breaks the comparison.
void onlyTextField11HasAutoDeactivateOff(const Telling& told) {
    std::vector<std::string> off;
    for (const Told& c : told.controls) {
        if (!c.autoDeactivate)
            off.push_back(c.name);
    }
    EXPECT_EQ(off, std::vector<std::string>{"TextField11"});
}

void thirteenLabelsAlignTheirTextWithCodeOne(const Telling& told) {
    std::set<std::string> alignedOne;
    int labels = 0;
    for (const Told& c : told.controls) {
        if (c.controlClass == ControlClass::Label) {
            ++labels;
            ASSERT_TRUE(c.textAlign.has_value()) << c.name;
        }
        // value_or(0) lets controls without an alignment pass as 0. A non-label with 1, or any
        // control with another code, fails the zero check.
        const int align = c.textAlign.value_or(0);
        if (align == 1 && c.controlClass == ControlClass::Label)
            alignedOne.insert(c.name);
        else
            EXPECT_EQ(align, 0) << c.name;
    }
    // 27 labels in all: the thirteen listed use code 1 and the other fourteen use 0.
    EXPECT_EQ(labels, 27);
    EXPECT_EQ(alignedOne, (std::set<std::string>{"Label1", "Label3", "Label4", "Label5", "Label6",
                                                 "Label7", "Label8", "Label9", "Label11", "Label12",
                                                 "Label13", "Label14", "Label15"}));
}

// Rows 11 to 95 are the page controls, so their parent exists when they are
// made.
void tabPanelPrecedesExactlyTheControlsOnItsPages(const Telling& told) {
    // Asserted so the indexing below stays in range; a wrong count stops the fact.
    ASSERT_EQ(told.controls.size(), 100u);
    // Index 9 holds the tenth control made, which is therefore made before any page control.
    EXPECT_EQ(told.controls[9].name, "TabPanel1");
    int onPanel = 0;
    for (const Told& c : told.controls) {
        // Numbers 11 to 95 inclusive make 85 controls, each with a nonzero page and TabPanel1 as
        // parent. Every other control has page 0 and no parent.
        const bool onPage = c.number >= 11 && c.number <= 95;
        EXPECT_EQ(c.page != 0, onPage) << c.name;
        EXPECT_EQ(c.initialParent, onPage ? "TabPanel1" : "") << c.name;
        onPanel += onPage ? 1 : 0;
    }
    EXPECT_EQ(onPanel, 85);
}

void profileTextsBreakLinesWithSingleCarriageReturns(const Telling& told) {
    const std::map<std::string, int> lineBreaks = {
        {"TextArea1", 1}, {"TextArea2", 1},  {"TextArea3", 1},  {"TextArea4", 2},
        {"TextArea5", 0}, {"TextArea6", 1},  {"TextArea7", 2},  {"TextArea8", 1},
        {"TextArea9", 1}, {"TextArea10", 2}, {"TextArea11", 1},
    };
    // Counts of '\r' per profile text; TextArea5 has a single line.
    for (const auto& [name, breaks] : lineBreaks)
        EXPECT_EQ(named(told, name).text.count('\r'), breaks) << name;
    EXPECT_EQ(named(told, "TextArea2").text, QString::fromUtf8("真っ赤な竜且つ此の世界の魔王。\r"));
    // Two breaks give three lines, with no empty trailing piece because the text does not end in
    // '\r'.
    EXPECT_EQ(named(told, "TextArea4").text.split('\r'),
              (QStringList{QString::fromUtf8("帝自ら滅ぼされた国を再建しようと謀るが逆に殺され"),
                           QString::fromUtf8("死の直前に此の世界に召還された武将。"),
                           QString::fromUtf8("還暦過ぎた爺。")}));
    // '\n' never appears, and '\r' appears only in text areas.
    for (const Told& c : told.controls) {
        EXPECT_FALSE(c.text.contains('\n')) << c.name;
        if (c.controlClass != ControlClass::TextArea) {
            EXPECT_FALSE(c.text.contains('\r')) << c.name;
        }
    }
}

void tabDefinitionHoldsElevenPagesWithNoTrailingBreak(const Telling& told) {
    // 30 bytes: the first page name is 9 bytes in UTF-8, the numbers 1 to 10 add 11 digits, and
    // ten '\r' separators add 10.
    EXPECT_EQ(told.tabDefinition.size(), 30);
    EXPECT_FALSE(told.tabDefinition.endsWith('\r'));
    EXPECT_EQ(QString::fromUtf8(told.tabDefinition).split('\r'),
              (QStringList{QString::fromUtf8("一人で"), "1", "2", "3", "4", "5", "6", "7", "8", "9",
                           "10"}));
}

struct Fact {
    const char* name;
    void (*check)(const Telling&);
};

void PrintTo(const Fact& fact, std::ostream* out) {
    *out << fact.name;
}

const Fact kFacts[] = {
    {"OnlyTextField11HasAutoDeactivateOff", onlyTextField11HasAutoDeactivateOff},
    {"ThirteenLabelsAlignTheirTextWithCodeOne", thirteenLabelsAlignTheirTextWithCodeOne},
    {"TabPanelPrecedesExactlyTheControlsOnItsPages", tabPanelPrecedesExactlyTheControlsOnItsPages},
    {"ProfileTextsBreakLinesWithSingleCarriageReturns",
     profileTextsBreakLinesWithSingleCarriageReturns},
    {"TabDefinitionHoldsElevenPagesWithNoTrailingBreak",
     tabDefinitionHoldsElevenPagesWithNoTrailingBreak},
};

// The parameter pairs one fact with one source.
class ControlFact : public ::testing::TestWithParam<std::tuple<Fact, Source>> {};

TEST_P(ControlFact, HoldsIn) {
    const auto& [fact, source] = GetParam();
    // tell() runs inside each test, so every case works on a freshly built Telling.
    fact.check(source.tell());
}

INSTANTIATE_TEST_SUITE_P(Rows, ControlFact,
                         ::testing::Combine(::testing::ValuesIn(kFacts),
                                            ::testing::ValuesIn(kSources)),
                         [](const auto& info) {
                             // Names each case as Fact_Source, for example
                             // OnlyTextField11HasAutoDeactivateOff_ControlTable.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
