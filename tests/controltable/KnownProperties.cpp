/*
 * Gives the tests their own record of the property names and types that the window and each
 * control class carry, and reads property lists back with it. readControlList copies a list into
 * an exact-size buffer and hands it to platform::readPropertyList together with the lookup made by
 * lookupFor. That lookup matches a name against controlProperties without regard to case, and only
 * when the asked class carries it. windowTypeOf does the same for the window table, whose keys are
 * stored in lower case. readControl fetches a row's own list before reading it, and valuesOf turns
 * the read items into a map keyed by name.
 */
#include "KnownProperties.h"

#include "window/PropertyLists.h"

#include <QByteArray>
#include <iterator>
#include <set>

using platform::ControlClass;
using platform::PropertyItem;
using platform::PropertyType;
using platform::PropertyValue;

namespace {

// The seven control classes, from which the "all" set is built.
constexpr ControlClass kAll[] = {ControlClass::ImageWell, ControlClass::TextField,
                                 ControlClass::Label,     ControlClass::PushButton,
                                 ControlClass::TabPanel,  ControlClass::TextArea,
                                 ControlClass::Separator};

// carriedBy limits a name to the classes whose lists may hold it; for any other class the lookup
// yields no type even though the name is known.
struct KnownProperty {
    const char* name; // spelled as the control classes spell it
    PropertyType type;
    std::set<ControlClass> carriedBy;
};

// The control classes' property table. Four names are spelled here as the
// classes spell them, with other capitals than the lists use, so reading a
// list only works when names match without regard to case.
const std::vector<KnownProperty>& controlProperties() {
    using enum ControlClass;
    using enum PropertyType;
    const std::set<ControlClass> all(std::begin(kAll), std::end(kAll));
    // These are the classes with font items, which is every class except ImageWell and Separator;
    // edits are the two editable classes, and shown the three that display a Text.
    const std::set<ControlClass> texty = {Label, PushButton, TabPanel, TextArea, TextField};
    const std::set<ControlClass> edits = {TextArea, TextField};
    const std::set<ControlClass> shown = {Label, TextArea, TextField};
    static const std::vector<KnownProperty> table = {
        {"Name", String, all},
        {"Index", Int32, all},
        {"Left", Int32, all},
        {"Top", Int32, all},
        {"Width", Int32, all},
        {"Height", Int32, all},
        {"LockLeft", Boolean, all},
        {"LockTop", Boolean, all},
        {"LockRight", Boolean, all},
        {"LockBottom", Boolean, all},
        {"TabPanelIndex", Int32, all},
        {"InitialParent", String, all},
        {"TabIndex", Int32, all},
        {"TabStop", Boolean, {ImageWell, TextField, PushButton, TabPanel, TextArea, Separator}},
        {"Visible", Boolean, all},
        {"Enabled", Boolean, all},
        {"AutoDeactivate", Boolean, all},
        {"TextFont", String, texty},
        {"Bold", Boolean, texty},
        {"Italic", Boolean, texty},
        {"Underline", Boolean, texty},
        {"TextColor", Color, shown},
        {"BackColor", Color, edits},
        {"Border", Boolean, edits},
        {"UseFocusRing", Boolean, edits},
        {"TextAlign", Int32, {Label}},
        {"Alignment", Int32, edits},
        {"MultiLine", Boolean, {Label, TextArea}},
        {"Transparent", Boolean, {Label}},
        {"ScrollBarHorizontal", Boolean, {TextArea}},
        {"ScrollBarVertical", Boolean, {TextArea}},
        {"Styled", Boolean, {TextArea}},
        {"HideSelection", Boolean, {TextArea}},
        {"ButtonStyle", Int32, {PushButton}},
        {"SmallTabs", Boolean, {TabPanel}},
        {"Text", String, shown},
        {"Caption", String, {PushButton}},
        {"CueText", String, {TextField}},
        {"HelpTag", String, all},
        {"TabDefinition", String, {TabPanel}},
        {"Format", String, edits},
        {"Mask", String, edits},
        {"Password", Boolean, {TextField}},
        {"ReadOnly", Boolean, edits},
        {"LimitText", Int32, edits},
        {"AcceptTabs", Boolean, edits},
        {"AutomaticallyCheckSpelling", Boolean, edits},
        {"Selectable", Boolean, {Label}},
        {"Default", Boolean, {PushButton}},
        {"Cancel", Boolean, {PushButton}},
        {"Value", Int32, {TabPanel}},
        {"DataSource", String, shown},
        {"DataField", String, shown},
    };
    return table;
}

// Keys are lower case, so every lookup lowers the asked name first; the map compares QByteArrays
// byte by byte.
const std::map<QByteArray, PropertyType>& windowProperties() {
    using enum PropertyType;
    static const std::map<QByteArray, PropertyType> table = {
        {"placement", Int32},        {"width", Int32},
        {"height", Int32},           {"minwidth", Int32},
        {"minheight", Int32},        {"maxwidth", Int32},
        {"maxheight", Int32},        {"frame", Int32},
        {"composite", Boolean},      {"hasbackcolor", Boolean},
        {"backcolor", Color},        {"title", String},
        {"visible", Boolean},        {"fullscreen", Boolean},
        {"menubarvisible", Boolean}, {"closebutton", Boolean},
        {"resizeable", Boolean},     {"liveresize", Boolean},
        {"maximizebutton", Boolean}, {"minimizebutton", Boolean},
        {"macprocid", Int32},
    };
    return table;
}

platform::PropertyTypeLookup lookupFor(ControlClass controlClass) {
    // The class is captured by value, so the lookup outlives the call. Each query lowers both
    // sides and scans the whole table. For example, "Multiline" matches "MultiLine" for TextArea
    // and Label, but gives nullopt for TextField, which is not in that item's carriedBy.
    return [controlClass](QByteArrayView name) -> std::optional<PropertyType> {
        const QByteArray wanted = name.toByteArray().toLower();
        for (const KnownProperty& p : controlProperties())
            if (QByteArray(p.name).toLower() == wanted && p.carriedBy.count(controlClass))
                return p.type;
        return std::nullopt;
    };
}

} // namespace

std::optional<PropertyType> windowTypeOf(QByteArrayView name) {
    // For example, "MacProcID" becomes "macprocid" and finds Int32, while a name the window lacks
    // gives nullopt.
    const auto found = windowProperties().find(name.toByteArray().toLower());
    if (found == windowProperties().end())
        return std::nullopt;
    return found->second;
}

std::vector<PropertyItem> readControlList(const QByteArray& list, ControlClass controlClass) {
    // QByteArray keeps a zero byte after its data, but the vector holds only the list's own bytes,
    // so a read that runs past the end is not met by that zero.
    std::vector<char> exact(list.begin(), list.end()); // no slack after the last byte
    return platform::readPropertyList(QByteArrayView(exact.data(), qsizetype(exact.size())),
                                      lookupFor(controlClass));
}

std::vector<PropertyItem> readControl(const window::ControlRow& row) {
    // The row's class picks which names the lookup accepts.
    return readControlList(window::controlPropertyList(row), row.controlClass);
}

std::map<std::string, PropertyValue> valuesOf(const std::vector<PropertyItem>& items) {
    std::map<std::string, PropertyValue> values;
    // A repeated name keeps only its last value, since each assignment overwrites the one before.
    for (const PropertyItem& item : items)
        values[item.name.toStdString()] = item.value;
    return values;
}
