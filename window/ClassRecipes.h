#pragma once
// What the window does for each control class, one row per class in the
// order of platform::ControlClass: the items its controls' property lists
// hold after the twelve that every list opens with, and the properties it
// sets in code before it applies a list. A control class comes to the window
// by its row here (and by its row in platform/ControlClasses.h).
#include "platform/ControlClass.h"
#include "window/PropertyItems.h"

#include <span>

namespace platform {
class RectControl;
}

namespace window {

struct ControlRow;

// Sets one property in code on the row's control, found anew for it.
using CodeStep = void (*)(platform::RectControl& control, const ControlRow& row);

struct ClassRecipe {
    platform::ControlClass controlClass;
    std::span<const ItemRecipe> items; // after the common twelve, in list order
    std::span<const CodeStep> inCode;  // in order, each in an access of its own
};

// The twelve items every control's list opens with.
std::span<const ItemRecipe> commonItems();

// The class's row; a value that names no class raises PropertyListException.
const ClassRecipe& classRecipe(platform::ControlClass controlClass);

} // namespace window
