#pragma once
// An object whose properties a property list can set: the window and every
// control. SetProperties reads a whole list against the target's table and
// only then applies the items, in list order.
#include "platform/core/PropertyList.h"

#include <QByteArray>
#include <QByteArrayView>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class PropertyTable;

class PropertyTarget {
public:
    virtual ~PropertyTarget();

    // The properties of the object's class, inherited ones included.
    virtual const PropertyTable& propertyTable() const = 0;

    // Keeps the value of a property that changes nothing on screen. The name
    // is kept as it is given: a string that lives as long as the program,
    // such as a property table's.
    void store(const char* name, PropertyValue value);

protected:
    // The kept value of a property, or the fallback when none was set.
    std::int32_t storedInt(const char* name, std::int32_t fallback) const;
    bool storedBool(const char* name, bool fallback) const;
    QString storedString(const char* name) const;

private:
    const PropertyValue* findStored(std::string_view name) const;

    // A handful per object, looked up by short names: a scan beats hashing.
    std::vector<std::pair<const char*, PropertyValue>> stored_;
};

// Gives the target every property of the list. The whole list is read first:
// a malformed list throws PropertyListException and sets nothing. Then the
// items are applied one by one in list order, each by a direct call of its
// setter. A target whose table is not one of its class (or of a base) throws
// RuntimeException and is not touched.
void SetProperties(PropertyTarget& target, QByteArrayView list);

} // namespace platform
