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
#include <string>
#include <string_view>
#include <type_traits>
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
    PropertyListWriter() { bytes_.reserve(kFirstRoom); }
    PropertyListWriter& int32(std::string_view name, std::int32_t value);
    PropertyListWriter& boolean(std::string_view name, bool value);
    PropertyListWriter& color(std::string_view name, const QColor& value);
    PropertyListWriter& string(std::string_view name, const QString& value);
    // A String given as its UTF-8 bytes.
    PropertyListWriter& utf8String(std::string_view name, std::string_view utf8);
    PropertyListWriter& add(std::string_view name, const PropertyValue& value);
    QByteArray bytes() const {
        return QByteArray(bytes_.data(), static_cast<qsizetype>(bytes_.size()));
    }

private:
    // Built in a standard string, with room for a control's list (some 400
    // bytes) from the start: each item takes a few appends, and the game
    // writes its 101 lists, some 3,000 items, on the way to its first window.
    static constexpr std::size_t kFirstRoom = 512;
    std::string bytes_;
};

// Reads a list one item at a time, checking each item whole before handing
// out its value: a name the caller does not know, a name with no space after
// it, a Boolean byte other than 00 or 01, or a value that runs past the end
// throws PropertyListException. Never reads past the end of the list.
class PropertyListReader {
public:
    explicit PropertyListReader(QByteArrayView list) : list_(list) {}

    bool atEnd() const { return pos_ >= list_.size(); }
    // The next item's name, a view into the list.
    QByteArrayView nextName();
    // Checks and passes the value of the item just named, given the type the
    // caller found for the name (nothing for a name it does not know), and
    // returns the value's bytes: for a String its text, without the length.
    QByteArrayView nextValue(std::optional<PropertyType> type);

private:
    // Claims the next count bytes of the value and returns where they start.
    qsizetype take(qsizetype count);

    QByteArrayView list_;
    qsizetype pos_ = 0;
    qsizetype itemStart_ = 0;
    QByteArrayView name_;
    PropertyType type_ = PropertyType::Int32;
};

// The value that checked bytes (as nextValue returns them) hold.
std::int32_t int32Value(QByteArrayView bytes);
bool booleanValue(QByteArrayView bytes);
QColor colorValue(QByteArrayView bytes);
QString stringValue(QByteArrayView bytes);
PropertyValue propertyValue(PropertyType type, QByteArrayView bytes);

// The same, chosen by the C++ type: std::int32_t, bool, QColor or QString.
template <class V> V valueAs(QByteArrayView bytes) {
    if constexpr (std::is_same_v<V, std::int32_t>)
        return int32Value(bytes);
    else if constexpr (std::is_same_v<V, bool>)
        return booleanValue(bytes);
    else if constexpr (std::is_same_v<V, QColor>)
        return colorValue(bytes);
    else {
        static_assert(std::is_same_v<V, QString>,
                      "a property value is int32, bool, QColor or QString");
        return stringValue(bytes);
    }
}

// Looks a property name up, without regard to letter case, and gives its type,
// or nothing when the target has no such property.
using PropertyTypeLookup = std::function<std::optional<PropertyType>(QByteArrayView name)>;

// Reads a whole list with a PropertyListReader; a missing lookup knows no name.
std::vector<PropertyItem> readPropertyList(QByteArrayView list, const PropertyTypeLookup& typeOf);

// Reads a list the same way, handing each item to the sink as soon as it is
// read; the name is a view into the list.
using PropertyItemSink = std::function<void(QByteArrayView name, PropertyValue&& value)>;
void readPropertyList(QByteArrayView list, const PropertyTypeLookup& typeOf,
                      const PropertyItemSink& sink);

} // namespace platform
