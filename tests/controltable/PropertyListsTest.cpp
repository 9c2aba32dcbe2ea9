// The 101 property lists, read back with the property types that the window
// and the control classes are known to have: sizes, item order per class,
// the values every control of a class shares, and the per-control values.
#include "KnownProperties.h"

#include "platform/ControlClass.h"
#include "platform/ControlClasses.h"
#include "platform/Window.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyList.h"
#include "platform/core/PropertyTable.h"
#include "platform/core/Utf8.h"
#include "window/ControlTable.h"
#include "window/PropertyLists.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

using platform::ControlClass;
using platform::PropertyItem;
using platform::PropertyType;
using platform::PropertyValue;
using platform::qs;
using window::ControlRow;
using window::controlTable;

namespace {

// Names in list order, as std::string, so they compare directly with the output of words().
std::vector<std::string> namesOf(const std::vector<PropertyItem>& items) {
    std::vector<std::string> names;
    for (const PropertyItem& item : items)
        names.push_back(item.name.toStdString());
    return names;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    // The added space flushes the last word inside the loop; runs of spaces yield no empty words.
    for (char c : text + ' ') {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            out.push_back(word);
            word.clear();
        }
    }
    return out;
}

QByteArray hex(const char* spaced) {
    // QByteArray::fromHex skips characters that are not hex digits, so "4E 61" gives the two bytes
    // 0x4E 0x61.
    return QByteArray::fromHex(QByteArray(spaced));
}

const ControlRow& row(std::string_view name) {
    // Nothing is checked here, so every name passed in must be in the control table.
    return *window::findControl(name);
}

// These twelve items open every control's list. InitialParent is carried by all classes but is not
// among them.
const char* const kCommonOrder = "Name Index Left Top Width Height LockLeft LockTop LockRight "
                                 "LockBottom TabPanelIndex TabIndex";

// The class's own items after the common twelve, in list order.
std::string classOrder(ControlClass controlClass) {
    // The names are spelled as the lists spell them ("Multiline", "ScrollbarHorizontal"), not as
    // the class table in KnownProperties.cpp does. The TextField order lacks InitialParent;
    // ItemsFollowTheirClassOrder appends it for fields on a page.
    switch (controlClass) {
    case ControlClass::ImageWell:
    case ControlClass::Separator:
        return "TabStop InitialParent Visible HelpTag AutoDeactivate Enabled";
    case ControlClass::TextField:
        return "TabStop Border Password UseFocusRing TextColor BackColor Enabled Format Visible "
               "HelpTag AutoDeactivate TextFont Bold Italic Underline CueText Text Mask ReadOnly "
               "LimitText AcceptTabs Alignment AutomaticallyCheckSpelling DataSource DataField";
    case ControlClass::TextArea:
        return "TabStop Border Multiline ScrollbarHorizontal ScrollbarVertical Styled "
               "UseFocusRing TextColor BackColor Enabled Format Visible HelpTag AutoDeactivate "
               "HideSelection TextFont Bold Italic Underline Text Mask ReadOnly LimitText "
               "AcceptTabs Alignment AutomaticallyCheckSpelling DataSource DataField "
               "InitialParent";
    case ControlClass::Label:
        return "Text TextAlign TextColor Multiline Enabled Visible Selectable Transparent HelpTag "
               "AutoDeactivate TextFont Bold Italic Underline DataSource DataField InitialParent";
    case ControlClass::PushButton:
        return "TabStop Caption Default Cancel Enabled Visible HelpTag AutoDeactivate ButtonStyle "
               "TextFont Bold Italic Underline InitialParent";
    case ControlClass::TabPanel:
        return "TabStop TabDefinition SmallTabs Value Visible HelpTag AutoDeactivate Enabled "
               "TextFont Bold Italic Underline InitialParent";
    }
    return {};
}

// True for the four TextFields on page 0, the only lists without InitialParent.
bool isWindowTextField(const ControlRow& r) {
    return r.controlClass == ControlClass::TextField && r.page == 0;
}

// The value that every control of the class carries, where there is one.
std::optional<PropertyValue> commonValue(const std::string& name, ControlClass controlClass) {
    const QColor black(0, 0, 0), white(255, 255, 255);
    // Each value has the exact variant alternative a read item holds, such as std::int32_t{0} and
    // not a plain 0, so equality checks the type as well as the value. Index is INT32_MIN, which
    // is written 80 00 00 00 in the ImageWell5 bytes.
    static const std::map<std::string, PropertyValue> values = {
        {"Index", std::numeric_limits<std::int32_t>::min()},
        {"LockLeft", true},
        {"LockTop", true},
        {"LockRight", false},
        {"LockBottom", false},
        {"TabStop", true},
        {"Visible", true},
        {"Enabled", true},
        {"TextFont", QString("System")},
        {"Bold", false},
        {"Italic", false},
        {"Underline", false},
        {"TextColor", black},
        {"BackColor", white},
        {"Border", true},
        {"UseFocusRing", true},
        {"Alignment", std::int32_t{0}},
        {"Transparent", false},
        {"ScrollbarHorizontal", false},
        {"ScrollbarVertical", true},
        {"Styled", true},
        {"HideSelection", true},
        {"ButtonStyle", std::int32_t{0}},
        {"SmallTabs", false},
        {"Format", QString()},
        {"Mask", QString()},
        {"Password", false},
        {"ReadOnly", false},
        {"LimitText", std::int32_t{0}},
        {"AcceptTabs", false},
        {"Selectable", false},
        {"Default", false},
        {"Cancel", false},
        {"Value", std::int32_t{0}},
        {"DataSource", QString()},
        {"DataField", QString()},
    };
    // These two are true only on a TextArea; for example, a Label's Multiline and a TextField's
    // AutomaticallyCheckSpelling are both false.
    if (name == "Multiline" || name == "AutomaticallyCheckSpelling")
        return PropertyValue(controlClass == ControlClass::TextArea);
    const auto found = values.find(name);
    // Per-control items such as Text are not in this map and get nullopt, leaving them to
    // rowValue.
    if (found == values.end())
        return std::nullopt;
    return found->second;
}

// The value the control's own row gives, for the items that differ between controls.
std::optional<PropertyValue> rowValue(const std::string& name, const ControlRow& r) {
    if (name == "Name")
        return qs(r.name);
    if (name == "Left")
        return std::int32_t(r.left);
    if (name == "Top")
        return std::int32_t(r.top);
    if (name == "Width")
        return std::int32_t(r.width);
    if (name == "Height")
        return std::int32_t(r.height);
    if (name == "TabPanelIndex")
        return std::int32_t(r.page);
    if (name == "TabIndex")
        return std::int32_t(r.tabIndex);
    // A PushButton's Caption comes from the same row text that a Label's Text does.
    if (name == "Text" || name == "Caption")
        return qs(r.text);
    if (name == "CueText")
        return qs(r.cueText);
    if (name == "HelpTag")
        return qs(r.helpTag);
    if (name == "TextAlign")
        return std::int32_t(r.textAlign);
    if (name == "AutoDeactivate")
        return r.autoDeactivate;
    // Window controls carry an empty parent and page controls carry "TabPanel1".
    if (name == "InitialParent")
        return r.page == 0 ? QString() : QString("TabPanel1");
    // Eleven tab titles, one for each of pages 1 to 11, separated by carriage returns, so no line
    // feed appears.
    if (name == "TabDefinition")
        return QString::fromUtf8("一人で\r1\r2\r3\r4\r5\r6\r7\r8\r9\r10");
    return std::nullopt;
}

} // namespace

TEST(PropertyLists, HoldsTheWindowsListFirstThenOnePerControlInCreationOrder) {
    // Index 0 is the window's list and index n is that of the control numbered n, since numbers
    // start at 1. Comparing addresses shows that the span and both accessors hand out the very
    // same objects.
    const auto lists = window::propertyLists();
    ASSERT_EQ(lists.size(), 101u);
    EXPECT_EQ(&lists[0], &window::windowPropertyList());
    for (const ControlRow& r : controlTable()) {
        EXPECT_EQ(&lists[std::size_t(r.number)], &window::controlPropertyList(r));
        // A control's first item is Name, read as a QString equal to the row's name.
        EXPECT_EQ(std::get<QString>(readControl(r).front().value), qs(r.name));
    }
}

TEST(PropertyLists, AreBuiltOnceAndHandedOutAsTheSameConstants) {
    // Two calls for the same row must return the same address, and the span must start at the same
    // data each time.
    const QByteArray* first = &window::controlPropertyList(row("bosshp"));
    EXPECT_EQ(first, &window::controlPropertyList(row("bosshp")));
    EXPECT_EQ(window::propertyLists().data(), window::propertyLists().data());
}

TEST(PropertyLists, WindowListIs285BytesOfItsTwentyOneItems) {
    const QByteArray& list = window::windowPropertyList();
    EXPECT_EQ(list.size(), 285);
    // The window list is read with the case-insensitive window table; Width 751 and Height 441 are
    // the bounds the control-table test checks controls against.
    const auto items = platform::readPropertyList(list, windowTypeOf);
    EXPECT_EQ(namesOf(items),
              words("Placement Width Height MinWidth MinHeight MaxWidth MaxHeight Frame Composite "
                    "HasBackColor BackColor Title Visible FullScreen MenuBarVisible CloseButton "
                    "Resizeable LiveResize MaximizeButton MinimizeButton MacProcID"));
    const std::vector<PropertyValue> expected = {std::int32_t{2},
                                                 std::int32_t{751},
                                                 std::int32_t{441},
                                                 std::int32_t{64},
                                                 std::int32_t{64},
                                                 std::int32_t{32000},
                                                 std::int32_t{32000},
                                                 std::int32_t{0},
                                                 false,
                                                 true,
                                                 QColor(255, 255, 255),
                                                 QString::fromUtf8("メインページ"),
                                                 true,
                                                 false,
                                                 true,
                                                 true,
                                                 true,
                                                 true,
                                                 false,
                                                 true,
                                                 std::int32_t{0}};
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].value, expected[i]) << items[i].name.toStdString();
    // The last item is "MacProcID " plus four zero bytes, 14 bytes in all, and the list ends
    // there.
    EXPECT_EQ(list.right(14), QByteArray("MacProcID ") + hex("00000000")); // no terminator
}

TEST(PropertyLists, ImageWell5MatchesTheWorkedExampleByteForByte) {
    const QByteArray& list = window::controlPropertyList(row("ImageWell5"));
    EXPECT_EQ(list.size(), 222);
    // Name has length 0x0A, the 10 bytes of "ImageWell5"; Index is 0x80000000, INT32_MIN; Left is
    // 0xC7 = 199 and Top is 0xC0 = 192. All integers are big-endian.
    const QByteArray head = hex("4E 61 6D 65 20 00 00 00 0A 49 6D 61 67 65 57 65 6C 6C 35"
                                "49 6E 64 65 78 20 80 00 00 00"
                                "4C 65 66 74 20 00 00 00 C7"
                                "54 6F 70 20 00 00 00 C0");
    // The tail is an empty HelpTag with length 0, then AutoDeactivate 1 and Enabled 1.
    const QByteArray tail = hex("48 65 6C 70 54 61 67 20 00 00 00 00"
                                "41 75 74 6F 44 65 61 63 74 69 76 61 74 65 20 01"
                                "45 6E 61 62 6C 65 64 20 01");
    // The comparison is made on hex text, so a failure prints readable bytes.
    EXPECT_EQ(list.left(head.size()).toHex(' '), head.toHex(' '));
    EXPECT_EQ(list.right(tail.size()).toHex(' '), tail.toHex(' '));
}

TEST(PropertyLists, EveryControlListIsBetween213And694BytesAndParsesToItsLastByte) {
    qsizetype shortest = std::numeric_limits<qsizetype>::max(), longest = 0;
    for (const ControlRow& r : controlTable()) {
        const qsizetype size = window::controlPropertyList(r).size();
        shortest = std::min(shortest, size);
        longest = std::max(longest, size);
        // readControl must not throw for any of the 100 rows.
        EXPECT_NO_THROW(readControl(r)) << r.name;
    }
    EXPECT_EQ(shortest, 213);
    EXPECT_EQ(longest, 694);
}

TEST(PropertyLists, ItemsFollowTheirClassOrder) {
    for (const ControlRow& r : controlTable()) {
        std::vector<std::string> expected = words(kCommonOrder);
        for (const std::string& name : words(classOrder(r.controlClass)))
            expected.push_back(name);
        // Only TextFields on a page end with InitialParent, after DataField.
        if (r.controlClass == ControlClass::TextField && r.page != 0)
            expected.push_back("InitialParent");
        EXPECT_EQ(namesOf(readControl(r)), expected) << r.name;
    }
}

TEST(PropertyLists, ItemCountsPerClass) {
    // Each count is the 12 common items plus the class order: ImageWell 12 + 6 = 18, Label 12 + 17
    // = 29, TextArea 12 + 29 = 41. TextField has 12 + 25 = 37 items, or 38 on a page with
    // InitialParent.
    const std::map<ControlClass, std::size_t> counts = {
        {ControlClass::ImageWell, 18}, {ControlClass::Separator, 18},  {ControlClass::TextArea, 41},
        {ControlClass::Label, 29},     {ControlClass::PushButton, 26}, {ControlClass::TabPanel, 25},
    };
    for (const ControlRow& r : controlTable()) {
        const std::size_t expected = r.controlClass == ControlClass::TextField
                                         ? (r.page == 0 ? 37u : 38u)
                                         : counts.at(r.controlClass);
        EXPECT_EQ(readControl(r).size(), expected) << r.name;
    }
}

TEST(PropertyLists, EveryItemHoldsItsClassValueOrTheControlsOwn) {
    for (const ControlRow& r : controlTable()) {
        for (const PropertyItem& item : readControl(r)) {
            const std::string name = item.name.toStdString();
            // rowValue is tried first, so a per-control value wins over the class default; a name
            // found in neither table fails at the ASSERT and stops the test.
            const auto expected =
                rowValue(name, r) ? rowValue(name, r) : commonValue(name, r.controlClass);
            ASSERT_TRUE(expected.has_value()) << r.name << " carries " << name;
            EXPECT_EQ(item.value, *expected) << r.name << "." << name;
        }
    }
}

TEST(PropertyLists, WindowTextFieldsCarryNoInitialParentAndPageFieldsEndWithIt) {
    int windowFields = 0, pageFields = 0;
    for (const ControlRow& r : controlTable()) {
        if (r.controlClass != ControlClass::TextField)
            continue;
        const auto items = readControl(r);
        if (isWindowTextField(r)) {
            ++windowFields;
            EXPECT_EQ(items.back().name, "DataField") << r.name;
            EXPECT_EQ(valuesOf(items).count("InitialParent"), 0u) << r.name;
        } else {
            ++pageFields;
            EXPECT_EQ(items.back().name, "InitialParent") << r.name;
            EXPECT_EQ(std::get<QString>(items.back().value), "TabPanel1") << r.name;
        }
    }
    // Together the 4 window fields and 20 page fields make up all 24 TextFields.
    EXPECT_EQ(windowFields, 4);
    EXPECT_EQ(pageFields, 20);
}

// That a page control names TabPanel1 as its parent and a window control
// none is a row of ControlFactsTest.cpp.
TEST(PropertyLists, PagesRunFrom0To11AndInitialParentFollowsTabPanelIndexWhereCarried) {
    int emptyParent = 0;
    for (const ControlRow& r : controlTable()) {
        const auto items = readControl(r);
        const auto values = valuesOf(items);
        const std::int32_t page = std::get<std::int32_t>(values.at("TabPanelIndex"));
        EXPECT_GE(page, 0);
        EXPECT_LE(page, 11);
        const auto parent = values.find("InitialParent");
        // Only the window TextFields may lack InitialParent.
        if (parent == values.end()) {
            EXPECT_TRUE(isWindowTextField(r)) << r.name;
            continue;
        }
        // Page 0 holds 15 controls; without its 4 TextFields, 11 carry an empty parent.
        emptyParent += std::get<QString>(parent->second).isEmpty() ? 1 : 0;

        // Returns an iterator to the item, so comparing two of them compares their places in the
        // list.
        const auto position = [&](const char* name) {
            return std::find_if(items.begin(), items.end(),
                                [&](const PropertyItem& i) { return i.name == name; });
        };
        EXPECT_LT(position("TabPanelIndex"), position("InitialParent")) << r.name;
    }
    EXPECT_EQ(emptyParent, 11);
}

TEST(PropertyLists, StringLengthsCountBytesNotCharacters) {
    const QByteArray& list = window::controlPropertyList(row("Label1"));
    // "体力値：" is four characters of three UTF-8 bytes each, so the length prefix is 12 = 0x0C.
    const QByteArray item = QByteArray("Text ") + hex("0000000C") + QByteArray("体力値：");
    EXPECT_TRUE(list.contains(item));
}

// The texts' line breaks are a row of ControlFactsTest.cpp; no string item
// of any kind holds a line feed.
TEST(PropertyLists, NoStringItemHoldsALineFeed) {
    for (const ControlRow& r : controlTable()) {
        for (const PropertyItem& item : readControl(r)) {
            // Only string items are checked; other alternatives are skipped.
            if (const QString* s = std::get_if<QString>(&item.value)) {
                EXPECT_FALSE(s->contains('\n')) << r.name << "." << item.name.toStdString();
            }
        }
    }
}

// Its pages are a row of ControlFactsTest.cpp.
TEST(PropertyLists, TabPanel1CarriesItsHelpTag) {
    const auto values = valuesOf(readControl(row("TabPanel1")));
    // values.at throws if HelpTag is missing, which fails the test.
    EXPECT_EQ(std::get<QString>(values.at("HelpTag")), QString::fromUtf8("タブを選んで行動します"));
}

// The lists' items were checked at compile time against their classes'
// declared properties; the tables the controls apply them with must find the
// same property for every name, whatever its letter case.
TEST(PropertyLists, EveryItemReadsWithItsClassTableAsTheCompileTimeLookupFindsIt) {
    // Walks the list by hand. Each name is looked up in a PropertyTable built from the class's
    // property set and must be the same definition that findDeclared gives for that spelling. The
    // found type, or none, tells nextValue how to step over the value so the walk can go on. It
    // returns the item count, which must equal readControl's count.
    const auto readWith = [](const QByteArray& list, const platform::PropertySet& properties) {
        const platform::PropertyTable table(properties);
        std::size_t items = 0;
        platform::PropertyListReader reader(list);
        while (!reader.atEnd()) {
            const QByteArrayView name = reader.nextName();
            const platform::PropertyDef* def = table.find(name);
            const std::string spelled = name.toByteArray().toStdString();
            EXPECT_NE(def, nullptr) << spelled;
            EXPECT_EQ(def, platform::findDeclared(properties, spelled)) << spelled;
            reader.nextValue(def ? std::optional(def->type) : std::nullopt);
            ++items;
        }
        return items;
    };
    EXPECT_EQ(readWith(window::windowPropertyList(), platform::kWindowProperties), 21u);
    for (const ControlRow& r : controlTable()) {
        const platform::PropertySet& properties =
            *platform::controlClassRow(r.controlClass).properties;
        EXPECT_EQ(readWith(window::controlPropertyList(r), properties), readControl(r).size())
            << r.name;
    }
}

TEST(PropertyLists, NamesAreSpelledAsTheListsSpellThem) {
    const auto area = namesOf(readControl(row("TextArea1")));
    // These spellings appear verbatim in the lists, unlike "MultiLine" and "ScrollBarHorizontal"
    // in the KnownProperties.cpp table.
    for (const char* name : {"Multiline", "ScrollbarHorizontal", "ScrollbarVertical"})
        EXPECT_NE(std::find(area.begin(), area.end(), name), area.end()) << name;
    // The trailing space matches the whole name, up to the separator before its value.
    EXPECT_TRUE(window::windowPropertyList().contains("MacProcID "));
}
