#pragma once
// The property types the window and the control classes are known to have,
// written down here apart from the classes' own declarations, and the
// property lists read back with them.
#include "platform/ControlClass.h"
#include "platform/core/PropertyList.h"
#include "window/ControlTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The type of the window's item of this name, matched without regard to
// letter case; none for a name the window has not.
std::optional<platform::PropertyType> windowTypeOf(QByteArrayView name);

// A control list of the class read whole, from a copy with no byte after its
// last one.
std::vector<platform::PropertyItem> readControlList(const QByteArray& list,
                                                    platform::ControlClass controlClass);
// The row's own list, read as a list of its class.
std::vector<platform::PropertyItem> readControl(const window::ControlRow& row);

// The items' values by name.
std::map<std::string, platform::PropertyValue>
valuesOf(const std::vector<platform::PropertyItem>& items);
