/*
 * Builds the window's property list and one list per control as byte arrays, and serves them by
 * creation number. The window list comes only from the fixed recipes in kWindowItems. A control's
 * list writes commonItems() first, then its class recipe's items, each taking its value from the
 * recipe or from the control's ControlRow. All 101 lists are built together on the first call of
 * any accessor and held in one function-local static vector, window first, so control number n
 * sits at index n.
 */
#include "window/PropertyLists.h"

#include "platform/Window.h"
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyList.h"
#include "window/ClassRecipes.h"
#include "window/ControlTable.h"
#include "window/PropertyItems.h"

#include <QColor>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

namespace window {

namespace {

using platform::PropertyType;

using WindowItems = ItemsOf<platform::kWindowProperties>;
// clang-format off
constexpr ItemRecipe kWindowItems[] = {
    WindowItems::fixed<"Placement">(2),
    WindowItems::fixed<"Width">(751),
    WindowItems::fixed<"Height">(441),
    WindowItems::fixed<"MinWidth">(64),
    WindowItems::fixed<"MinHeight">(64),
    WindowItems::fixed<"MaxWidth">(32000),
    WindowItems::fixed<"MaxHeight">(32000),
    WindowItems::fixed<"Frame">(0),
    WindowItems::fixed<"Composite">(false),
    WindowItems::fixed<"HasBackColor">(true),
    WindowItems::fixed<"BackColor">(kWhite),
    WindowItems::fixed<"Title">(std::string_view("メインページ")),
    WindowItems::fixed<"Visible">(true),
    WindowItems::fixed<"FullScreen">(false),
    WindowItems::fixed<"MenuBarVisible">(true),
    WindowItems::fixed<"CloseButton">(true),
    WindowItems::fixed<"Resizeable">(true),
    WindowItems::fixed<"LiveResize">(true),
    WindowItems::fixed<"MaximizeButton">(false),
    WindowItems::fixed<"MinimizeButton">(true),
    WindowItems::fixed<"MacProcID">(0),
};
// clang-format on
static_assert(itemsFit(platform::kWindowProperties, kWindowItems, {}),
              "the window's list names a property twice");

// Int32 and Boolean items share this path. A Boolean is written as true for any nonzero value, so
// both a fixed bool stored as 0/1 and row.autoDeactivate's 1/0 come out as booleans.
void writeNumber(platform::PropertyListWriter& writer, const ItemRecipe& item, std::int32_t value) {
    if (item.type == PropertyType::Boolean)
        writer.boolean(item.name, value != 0);
    else
        writer.int32(item.name, value);
}

void writeText(platform::PropertyListWriter& writer, const ItemRecipe& item,
               std::string_view value) {
    writer.utf8String(item.name, value);
}

// A Color's number is 0xRRGGBB split into its three channels; for example, kWhite 0xFFFFFF gives
// QColor(255, 255, 255) and kBlack gives QColor(0, 0, 0).
void writeFixed(platform::PropertyListWriter& writer, const ItemRecipe& item) {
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

// Picks the row field by the item's source. ItemsOf already checked at compile time that the
// property's type matches the source, so numeric sources go through writeNumber and text sources
// through writeText.
void writeItem(platform::PropertyListWriter& writer, const ItemRecipe& item,
               const ControlRow& row) {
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
        // A control on the window (page 0) gets no item at all here, not an empty string, so its
        // list simply lacks the parent entry.
        if (row.page != 0)
            writeText(writer, item, row.initialParent());
        return;
    case Source::TabDefinition:
        return writeText(writer, item, tabPanelDefinition());
    }
}

// Uses writeFixed rather than writeItem because the window has no ControlRow to draw values from.
QByteArray buildWindowList() {
    platform::PropertyListWriter writer;
    for (const ItemRecipe& item : kWindowItems)
        writeFixed(writer, item);
    return writer.bytes();
}

// The list's item order is every common item, then the class's own items, each in its recipe
// order.
QByteArray buildControlList(const ControlRow& row) {
    platform::PropertyListWriter writer;
    for (const ItemRecipe& item : commonItems())
        writeItem(writer, item, row);
    for (const ItemRecipe& item : classRecipe(row.controlClass).items)
        writeItem(writer, item, row);
    return writer.bytes();
}

const std::vector<QByteArray>& allLists() {
    // Built once for the whole run. If any build throws, the static stays uninitialized and the
    // next call builds all lists again.
    static const std::vector<QByteArray> lists = [] {
        std::vector<QByteArray> built;
        // One slot for the window's list plus one per control, so the pushes below never
        // reallocate.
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

// The window's list holds index 0, so creation number n maps straight to index n; for example,
// control 1 is at index 1 and control 100 at index 100. Any number outside 1 to 100 throws instead
// of indexing past the vector.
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
