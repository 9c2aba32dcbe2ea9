#include "window/PropertyLists.h"

#include "platform/core/Exceptions.h"
#include "platform/core/PropertyList.h"
#include "window/ControlTable.h"

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace window {

namespace {

using platform::ControlClass;
using platform::PropertyType;

// Where an item's value comes from: the same for every control of the class
// (Fixed), or the control's row.
enum class Source {
    Fixed,
    Name,
    Left,
    Top,
    Width,
    Height,
    TabPanelIndex,
    TabIndex,
    Text,
    CueText,
    HelpTag,
    TextAlign,
    AutoDeactivate,
    InitialParent,
    // Only a control on a page carries this item; the text fields on the
    // window leave it out altogether.
    InitialParentOnPage,
    TabDefinition,
};

struct Item {
    std::string_view name; // spelled as the lists spell it
    PropertyType type;
    Source source = Source::Fixed;
    std::int32_t number = 0; // fixed Int32, Boolean (0/1) or Color (0xRRGGBB)
    std::string_view text{}; // fixed String
};

constexpr PropertyType I = PropertyType::Int32;
constexpr PropertyType B = PropertyType::Boolean;
constexpr PropertyType C = PropertyType::Color;
constexpr PropertyType S = PropertyType::String;
constexpr std::int32_t kBlack = 0x000000;
constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::string_view kSystemFont = "System";

// clang-format off
constexpr Item kWindowItems[] = {
    {"Placement", I, Source::Fixed, 2},
    {"Width", I, Source::Fixed, 751},
    {"Height", I, Source::Fixed, 441},
    {"MinWidth", I, Source::Fixed, 64},
    {"MinHeight", I, Source::Fixed, 64},
    {"MaxWidth", I, Source::Fixed, 32000},
    {"MaxHeight", I, Source::Fixed, 32000},
    {"Frame", I, Source::Fixed, 0},
    {"Composite", B, Source::Fixed, 0},
    {"HasBackColor", B, Source::Fixed, 1},
    {"BackColor", C, Source::Fixed, kWhite},
    {"Title", S, Source::Fixed, 0, "メインページ"},
    {"Visible", B, Source::Fixed, 1},
    {"FullScreen", B, Source::Fixed, 0},
    {"MenuBarVisible", B, Source::Fixed, 1},
    {"CloseButton", B, Source::Fixed, 1},
    {"Resizeable", B, Source::Fixed, 1},
    {"LiveResize", B, Source::Fixed, 1},
    {"MaximizeButton", B, Source::Fixed, 0},
    {"MinimizeButton", B, Source::Fixed, 1},
    {"MacProcID", I, Source::Fixed, 0},
};

// The twelve items every control's list opens with.
constexpr Item kCommonItems[] = {
    {"Name", S, Source::Name},
    {"Index", I, Source::Fixed, std::numeric_limits<std::int32_t>::min()},
    {"Left", I, Source::Left},
    {"Top", I, Source::Top},
    {"Width", I, Source::Width},
    {"Height", I, Source::Height},
    {"LockLeft", B, Source::Fixed, 1},
    {"LockTop", B, Source::Fixed, 1},
    {"LockRight", B, Source::Fixed, 0},
    {"LockBottom", B, Source::Fixed, 0},
    {"TabPanelIndex", I, Source::TabPanelIndex},
    {"TabIndex", I, Source::TabIndex},
};

// ImageWell and Separator share their items.
constexpr Item kPlainItems[] = {
    {"TabStop", B, Source::Fixed, 1},
    {"InitialParent", S, Source::InitialParent},
    {"Visible", B, Source::Fixed, 1},
    {"HelpTag", S, Source::HelpTag},
    {"AutoDeactivate", B, Source::AutoDeactivate},
    {"Enabled", B, Source::Fixed, 1},
};

constexpr Item kTextFieldItems[] = {
    {"TabStop", B, Source::Fixed, 1},
    {"Border", B, Source::Fixed, 1},
    {"Password", B, Source::Fixed, 0},
    {"UseFocusRing", B, Source::Fixed, 1},
    {"TextColor", C, Source::Fixed, kBlack},
    {"BackColor", C, Source::Fixed, kWhite},
    {"Enabled", B, Source::Fixed, 1},
    {"Format", S, Source::Fixed},
    {"Visible", B, Source::Fixed, 1},
    {"HelpTag", S, Source::HelpTag},
    {"AutoDeactivate", B, Source::AutoDeactivate},
    {"TextFont", S, Source::Fixed, 0, kSystemFont},
    {"Bold", B, Source::Fixed, 0},
    {"Italic", B, Source::Fixed, 0},
    {"Underline", B, Source::Fixed, 0},
    {"CueText", S, Source::CueText},
    {"Text", S, Source::Text},
    {"Mask", S, Source::Fixed},
    {"ReadOnly", B, Source::Fixed, 0},
    {"LimitText", I, Source::Fixed, 0},
    {"AcceptTabs", B, Source::Fixed, 0},
    {"Alignment", I, Source::Fixed, 0},
    {"AutomaticallyCheckSpelling", B, Source::Fixed, 0},
    {"DataSource", S, Source::Fixed},
    {"DataField", S, Source::Fixed},
    {"InitialParent", S, Source::InitialParentOnPage},
};

constexpr Item kTextAreaItems[] = {
    {"TabStop", B, Source::Fixed, 1},
    {"Border", B, Source::Fixed, 1},
    {"Multiline", B, Source::Fixed, 1},
    {"ScrollbarHorizontal", B, Source::Fixed, 0},
    {"ScrollbarVertical", B, Source::Fixed, 1},
    {"Styled", B, Source::Fixed, 1},
    {"UseFocusRing", B, Source::Fixed, 1},
    {"TextColor", C, Source::Fixed, kBlack},
    {"BackColor", C, Source::Fixed, kWhite},
    {"Enabled", B, Source::Fixed, 1},
    {"Format", S, Source::Fixed},
    {"Visible", B, Source::Fixed, 1},
    {"HelpTag", S, Source::HelpTag},
    {"AutoDeactivate", B, Source::AutoDeactivate},
    {"HideSelection", B, Source::Fixed, 1},
    {"TextFont", S, Source::Fixed, 0, kSystemFont},
    {"Bold", B, Source::Fixed, 0},
    {"Italic", B, Source::Fixed, 0},
    {"Underline", B, Source::Fixed, 0},
    {"Text", S, Source::Text},
    {"Mask", S, Source::Fixed},
    {"ReadOnly", B, Source::Fixed, 0},
    {"LimitText", I, Source::Fixed, 0},
    {"AcceptTabs", B, Source::Fixed, 0},
    {"Alignment", I, Source::Fixed, 0},
    {"AutomaticallyCheckSpelling", B, Source::Fixed, 1},
    {"DataSource", S, Source::Fixed},
    {"DataField", S, Source::Fixed},
    {"InitialParent", S, Source::InitialParent},
};

constexpr Item kLabelItems[] = {
    {"Text", S, Source::Text},
    {"TextAlign", I, Source::TextAlign},
    {"TextColor", C, Source::Fixed, kBlack},
    {"Multiline", B, Source::Fixed, 0},
    {"Enabled", B, Source::Fixed, 1},
    {"Visible", B, Source::Fixed, 1},
    {"Selectable", B, Source::Fixed, 0},
    {"Transparent", B, Source::Fixed, 0},
    {"HelpTag", S, Source::HelpTag},
    {"AutoDeactivate", B, Source::AutoDeactivate},
    {"TextFont", S, Source::Fixed, 0, kSystemFont},
    {"Bold", B, Source::Fixed, 0},
    {"Italic", B, Source::Fixed, 0},
    {"Underline", B, Source::Fixed, 0},
    {"DataSource", S, Source::Fixed},
    {"DataField", S, Source::Fixed},
    {"InitialParent", S, Source::InitialParent},
};

constexpr Item kPushButtonItems[] = {
    {"TabStop", B, Source::Fixed, 1},
    {"Caption", S, Source::Text},
    {"Default", B, Source::Fixed, 0},
    {"Cancel", B, Source::Fixed, 0},
    {"Enabled", B, Source::Fixed, 1},
    {"Visible", B, Source::Fixed, 1},
    {"HelpTag", S, Source::HelpTag},
    {"AutoDeactivate", B, Source::AutoDeactivate},
    {"ButtonStyle", I, Source::Fixed, 0},
    {"TextFont", S, Source::Fixed, 0, kSystemFont},
    {"Bold", B, Source::Fixed, 0},
    {"Italic", B, Source::Fixed, 0},
    {"Underline", B, Source::Fixed, 0},
    {"InitialParent", S, Source::InitialParent},
};

constexpr Item kTabPanelItems[] = {
    {"TabStop", B, Source::Fixed, 1},
    {"TabDefinition", S, Source::TabDefinition},
    {"SmallTabs", B, Source::Fixed, 0},
    {"Value", I, Source::Fixed, 0},
    {"Visible", B, Source::Fixed, 1},
    {"HelpTag", S, Source::HelpTag},
    {"AutoDeactivate", B, Source::AutoDeactivate},
    {"Enabled", B, Source::Fixed, 1},
    {"TextFont", S, Source::Fixed, 0, kSystemFont},
    {"Bold", B, Source::Fixed, 0},
    {"Italic", B, Source::Fixed, 0},
    {"Underline", B, Source::Fixed, 0},
    {"InitialParent", S, Source::InitialParent},
};
// clang-format on

std::span<const Item> classItems(ControlClass controlClass) {
    switch (controlClass) {
    case ControlClass::ImageWell:
    case ControlClass::Separator:
        return kPlainItems;
    case ControlClass::TextField:
        return kTextFieldItems;
    case ControlClass::TextArea:
        return kTextAreaItems;
    case ControlClass::Label:
        return kLabelItems;
    case ControlClass::PushButton:
        return kPushButtonItems;
    case ControlClass::TabPanel:
        return kTabPanelItems;
    }
    throw platform::PropertyListException("no property items for this control class");
}

void writeNumber(platform::PropertyListWriter& writer, const Item& item, std::int32_t value) {
    if (item.type == PropertyType::Boolean)
        writer.boolean(item.name, value != 0);
    else
        writer.int32(item.name, value);
}

void writeText(platform::PropertyListWriter& writer, const Item& item, std::string_view value) {
    writer.utf8String(item.name, value);
}

void writeFixed(platform::PropertyListWriter& writer, const Item& item) {
    switch (item.type) {
    case PropertyType::Int32:
    case PropertyType::Boolean:
        writeNumber(writer, item, item.number);
        return;
    case PropertyType::Color:
        writer.color(item.name, QColor((item.number >> 16) & 0xFF, (item.number >> 8) & 0xFF,
                                       item.number & 0xFF));
        return;
    case PropertyType::String:
        writeText(writer, item, item.text);
        return;
    }
}

void writeItem(platform::PropertyListWriter& writer, const Item& item, const ControlRow& row) {
    switch (item.source) {
    case Source::Fixed:
        return writeFixed(writer, item);
    case Source::Name:
        return writeText(writer, item, row.name);
    case Source::Left:
        return writeNumber(writer, item, row.left);
    case Source::Top:
        return writeNumber(writer, item, row.top);
    case Source::Width:
        return writeNumber(writer, item, row.width);
    case Source::Height:
        return writeNumber(writer, item, row.height);
    case Source::TabPanelIndex:
        return writeNumber(writer, item, row.page);
    case Source::TabIndex:
        return writeNumber(writer, item, row.tabIndex);
    case Source::Text:
        return writeText(writer, item, row.text);
    case Source::CueText:
        return writeText(writer, item, row.cueText);
    case Source::HelpTag:
        return writeText(writer, item, row.helpTag);
    case Source::TextAlign:
        return writeNumber(writer, item, row.textAlign);
    case Source::AutoDeactivate:
        return writeNumber(writer, item, row.autoDeactivate ? 1 : 0);
    case Source::InitialParent:
        return writeText(writer, item, row.initialParent());
    case Source::InitialParentOnPage:
        if (row.page != 0)
            writeText(writer, item, row.initialParent());
        return;
    case Source::TabDefinition:
        return writeText(writer, item, tabPanelDefinition());
    }
}

QByteArray buildWindowList() {
    platform::PropertyListWriter writer;
    for (const Item& item : kWindowItems)
        writeFixed(writer, item);
    return writer.bytes();
}

QByteArray buildControlList(const ControlRow& row) {
    platform::PropertyListWriter writer;
    for (const Item& item : kCommonItems)
        writeItem(writer, item, row);
    for (const Item& item : classItems(row.controlClass))
        writeItem(writer, item, row);
    return writer.bytes();
}

const std::vector<QByteArray>& allLists() {
    static const std::vector<QByteArray> lists = [] {
        std::vector<QByteArray> built;
        built.reserve(kControlCount + 1);
        built.push_back(buildWindowList());
        for (const ControlRow& row : controlTable())
            built.push_back(buildControlList(row));
        return built;
    }();
    return lists;
}

} // namespace

const QByteArray& windowPropertyList() {
    return allLists().front();
}

const QByteArray& controlPropertyList(const ControlRow& row) {
    if (row.number < 1 || row.number > kControlCount)
        throw platform::PropertyListException("no property list for control number " +
                                              std::to_string(row.number));
    return allLists()[static_cast<std::size_t>(row.number)];
}

std::span<const QByteArray> propertyLists() {
    return allLists();
}

} // namespace window
