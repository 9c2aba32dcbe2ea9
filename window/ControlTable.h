#pragma once
// The 100 controls of the window mein, one row each, in the order in which the
// window creates them. Everything in which two controls differ is here; what
// all controls of a class share is in PropertyLists. Texts are UTF-8.
#include "platform/ControlClass.h"

#include <span>
#include <string>
#include <string_view>

namespace window {

// The handler a control's event is bound to at creation: a push button's
// Action goes to <name>_Action, TextField1's KeyDown to TextField1_KeyDown.
enum class Binding { None, Action, KeyDown };

struct ControlRow {
    int number; // creation order, 1 to 100
    std::string_view name;
    platform::ControlClass controlClass;
    int page;                     // TabPanelIndex: 0 on the window, 1 to 11 a page of TabPanel1
    int left, top, width, height; // window coordinates, on a page too
    int tabIndex;
    // Text of a TextField, Label or TextArea, Caption of a PushButton; empty
    // for the classes that have neither. Line breaks are single "\r".
    std::string_view text;
    std::string_view cueText; // TextField only
    std::string_view helpTag;
    std::string_view picture; // ImageWell only: the name of its picture item
    Binding binding;
    int textAlign;       // Label only
    bool autoDeactivate; // differs only on TextField11

    // The control that encloses this one: TabPanel1 for a page control, none
    // (empty) for a control on the window.
    std::string_view initialParent() const;
};

inline constexpr int kControlCount = 100;
inline constexpr std::string_view kTabPanelName = "TabPanel1";

// All rows, in creation order (row n-1 is control number n).
std::span<const ControlRow> controlTable();

// The row of the control with exactly this name, or nullptr.
const ControlRow* findControl(std::string_view name);

// The name of the handler the control's event is bound to, "<name>_Action"
// or "<name>_KeyDown"; empty for a control bound to nothing.
std::string handlerName(const ControlRow& row);

// How many controls of the class the window has.
int controlCount(platform::ControlClass controlClass);

// TabPanel1's page captions, one per page, joined by "\r" with none after the
// last: "一人で" (page 1), then "1" to "10".
std::string_view tabPanelDefinition();

} // namespace window
