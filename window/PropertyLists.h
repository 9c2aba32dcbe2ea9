#pragma once
// The 101 property lists of the window mein: the window's own, then one per
// control in creation order. Each is built once, on first use, from items
// (names, order and the values all controls of a class share; the window's
// here, the controls' in ClassRecipes) and the control's row in ControlTable,
// and is a constant of the program from then on.
#include <QByteArray>
#include <span>

namespace window {

struct ControlRow;

// The window's list (21 items), applied by the window's Layout step.
const QByteArray& windowPropertyList();

// The list of one control of controlTable(), found by its creation number.
const QByteArray& controlPropertyList(const ControlRow& row);

// All 101 lists: the window's first, then the list of the control created
// n-th at position n.
std::span<const QByteArray> propertyLists();

} // namespace window
