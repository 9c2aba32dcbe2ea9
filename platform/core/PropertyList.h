#pragma once
// Property lists: the byte strings that give the window and each control its
// place and look. A list is a run of items back to back: the property name in
// ASCII, one space, then the value, encoded by the property's type:
//   Int32    4 bytes, signed, big-endian
//   Boolean  1 byte, 00 or 01
//   Color    3 bytes, red, green, blue
//   String   4-byte big-endian byte count n, then n bytes of UTF-8
// The list carries no type tags and no terminator, so a reader needs the
// target's property table to know where each value ends.
#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

enum class PropertyType { Int32, Boolean, Color, String };

using PropertyValue = std::variant<std::int32_t, bool, QColor, QString>;

struct PropertyItem {
    QByteArray name; // as spelled in the list
    PropertyValue value;
};

// Builds one list, item by item, in the order the calls are made.
class PropertyListWriter {
public:
    PropertyListWriter& int32(std::string_view name, std::int32_t value);
    PropertyListWriter& boolean(std::string_view name, bool value);
    PropertyListWriter& color(std::string_view name, const QColor& value);
    PropertyListWriter& string(std::string_view name, const QString& value);
    PropertyListWriter& add(std::string_view name, const PropertyValue& value);
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
};

// Looks a property name up, without regard to letter case, and gives its type,
// or nothing when the target has no such property.
using PropertyTypeLookup = std::function<std::optional<PropertyType>(QByteArrayView name)>;

// Reads a whole list. Throws PropertyListException for a name the lookup does
// not know, a name with no space after it, a Boolean byte other than 00 or 01,
// or a value that runs past the end; never reads past the end of the list.
std::vector<PropertyItem> readPropertyList(QByteArrayView list, const PropertyTypeLookup& typeOf);

// Reads a list the same way, handing each item to the sink as soon as it is
// read; the name is a view into the list.
using PropertyItemSink = std::function<void(QByteArrayView name, PropertyValue&& value)>;
void readPropertyList(QByteArrayView list, const PropertyTypeLookup& typeOf,
                      const PropertyItemSink& sink);

} // namespace platform
