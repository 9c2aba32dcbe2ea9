/*
 * Reads and writes a flat property list. Each item is a name, one space, then a value whose layout
 * depends on the type the caller's lookup gives for that name: Int32 as four big-endian bytes,
 * Boolean as one byte 0 or 1, Color as three bytes red, green, blue, and String as a four-byte
 * big-endian length followed by that many UTF-8 bytes. PropertyListReader walks the list by
 * calling nextName and then nextValue, returning views into the list, and any malformed item
 * raises PropertyListException with its offset. PropertyListWriter appends items in the same
 * layout; readPropertyList pairs the reader with value decoding.
 */
#include "platform/core/PropertyList.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

namespace platform {

namespace {

constexpr char kSeparator = ' ';
// Names longer than this are cut in messages and marked with "...".
constexpr std::size_t kMaxShownNameBytes = 64;

// A name as it may appear in a message: printable ASCII kept, every other byte
// escaped, and a runaway name cut short, since a malformed list can hold anything.
std::string printableName(QByteArrayView name) {
    std::string out;
    const qsizetype shown = std::min<qsizetype>(name.size(), kMaxShownNameBytes);
    for (qsizetype i = 0; i < shown; ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // The quote and the backslash are escaped as well, so a name cannot break the quoting of
        // the message around it.
        if (byte >= 0x20 && byte < 0x7F && byte != '"' && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            char escaped[5];
            // Four characters plus the terminator: byte 0x0A becomes \x0A.
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    if (shown < name.size())
        out += "...";
    return out;
}

[[noreturn]] void fail(const std::string& message) {
    throw PropertyListException("property list: " + message);
}

const char* typeName(PropertyType type) {
    switch (type) {
    case PropertyType::Int32:
        return "Int32";
    case PropertyType::Boolean:
        return "Boolean";
    case PropertyType::Color:
        return "Color";
    case PropertyType::String:
        return "String";
    }
    return "?";
}

// The caller guarantees four bytes at `at`, through take(4) or a four-byte Int32 slice.
std::uint32_t readBigEndian32(QByteArrayView list, qsizetype at) {
    std::uint32_t value = 0;
    for (qsizetype i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(list[at + i]);
    return value;
}

void appendBigEndian32(std::string& bytes, std::uint32_t value) {
    const char big[4] = {static_cast<char>(value >> 24), static_cast<char>((value >> 16) & 0xFF),
                         static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
    bytes.append(big, 4);
}

QByteArrayView viewOf(std::string_view text) {
    return QByteArrayView(text.data(), static_cast<qsizetype>(text.size()));
}

// A name must be readable back: not empty and holding no space, which would
// end it early and shift every later item.
void appendName(std::string& bytes, std::string_view name) {
    if (name.empty())
        fail("cannot write an empty property name");
    if (name.find(kSeparator) != std::string_view::npos)
        fail("cannot write the property name \"" + printableName(viewOf(name)) +
             "\": it holds a space");
    bytes.append(name);
    bytes.push_back(kSeparator);
}

} // namespace

QByteArrayView PropertyListReader::nextName() {
    itemStart_ = pos_;
    // The name ends at the first space; the value after it may hold spaces, so its extent comes
    // from its type, never from a search.
    const qsizetype space = list_.indexOf(kSeparator, itemStart_);
    if (space < 0)
        fail("property name at offset " + std::to_string(itemStart_) +
             " has no space after it (\"" + printableName(list_.sliced(itemStart_)) + "\")");
    name_ = list_.sliced(itemStart_, space - itemStart_);
    if (name_.isEmpty())
        fail("empty property name at offset " + std::to_string(itemStart_));
    pos_ = space + 1;
    return name_;
}

// nextName must run first; the messages here use the name_ and itemStart_ it set.
QByteArrayView PropertyListReader::nextValue(std::optional<PropertyType> type) {
    if (!type)
        fail("unknown property \"" + printableName(name_) + "\" at offset " +
             std::to_string(itemStart_));
    type_ = *type;
    switch (type_) {
    case PropertyType::Int32:
        return list_.sliced(take(4), 4);
    case PropertyType::Boolean: {
        const qsizetype at = take(1);
        // Only 0 and 1 are accepted, so a Boolean read back always has one of those two bytes.
        const auto byte = static_cast<unsigned char>(list_[at]);
        if (byte > 1)
            fail("Boolean \"" + printableName(name_) + "\" at offset " + std::to_string(at) +
                 " is byte " + std::to_string(byte) + ", not 0 or 1");
        return list_.sliced(at, 1);
    }
    case PropertyType::Color:
        return list_.sliced(take(3), 3);
    case PropertyType::String: {
        const qsizetype lengthAt = take(4);
        const std::uint32_t length = readBigEndian32(list_, lengthAt);
        // remaining is counted after the length field. With 20 bytes and pos_ 12 after the length,
        // 8 remain, so a length of 9 fails.
        const qsizetype remaining = list_.size() - pos_;
        // Compared as unsigned 64-bit numbers: no length can overflow this.
        if (static_cast<std::uint64_t>(length) > static_cast<std::uint64_t>(remaining))
            fail("String \"" + printableName(name_) + "\" at offset " + std::to_string(lengthAt) +
                 " has length " + std::to_string(length) + ", but only " +
                 std::to_string(remaining) + " bytes remain");
        const auto size = static_cast<qsizetype>(length);
        return list_.sliced(take(size), size);
    }
    }
    // Reached only with a type value outside the enumerators.
    fail("property \"" + printableName(name_) + "\" has a type that cannot be read");
}

qsizetype PropertyListReader::take(qsizetype count) {
    const qsizetype remaining = list_.size() - pos_;
    // The check comes before pos_ moves, so a failure leaves the position unchanged; the message
    // names type_ as set by nextValue.
    if (count > remaining)
        fail(std::string(typeName(type_)) + " value of \"" + printableName(name_) +
             "\" at offset " + std::to_string(pos_) + " needs " + std::to_string(count) +
             " bytes, but only " + std::to_string(remaining) + " remain");
    const qsizetype at = pos_;
    pos_ += count;
    return at;
}

std::int32_t int32Value(QByteArrayView bytes) {
    return static_cast<std::int32_t>(readBigEndian32(bytes, 0));
}

bool booleanValue(QByteArrayView bytes) {
    // Any byte other than 1 reads as false.
    return bytes[0] == 1;
}

QColor colorValue(QByteArrayView bytes) {
    return QColor(static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]),
                  static_cast<unsigned char>(bytes[2]));
}

QString stringValue(QByteArrayView bytes) {
    return QString::fromUtf8(bytes);
}

PropertyValue propertyValue(PropertyType type, QByteArrayView bytes) {
    switch (type) {
    case PropertyType::Int32:
        return int32Value(bytes);
    case PropertyType::Boolean:
        return booleanValue(bytes);
    case PropertyType::Color:
        return colorValue(bytes);
    case PropertyType::String:
        return stringValue(bytes);
    }
    fail("a property type that has no value");
}

PropertyListWriter& PropertyListWriter::int32(std::string_view name, std::int32_t value) {
    appendName(bytes_, name);
    appendBigEndian32(bytes_, static_cast<std::uint32_t>(value));
    return *this;
}

PropertyListWriter& PropertyListWriter::boolean(std::string_view name, bool value) {
    appendName(bytes_, name);
    bytes_.push_back(value ? '\x01' : '\x00');
    return *this;
}

PropertyListWriter& PropertyListWriter::color(std::string_view name, const QColor& value) {
    // Converted to RGB first, so a colour in another spec is stored by its RGB components; alpha
    // is not written.
    const QColor rgb = value.toRgb();
    appendName(bytes_, name);
    bytes_.push_back(static_cast<char>(rgb.red()));
    bytes_.push_back(static_cast<char>(rgb.green()));
    bytes_.push_back(static_cast<char>(rgb.blue()));
    return *this;
}

PropertyListWriter& PropertyListWriter::string(std::string_view name, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    return utf8String(name,
                      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

PropertyListWriter& PropertyListWriter::utf8String(std::string_view name, std::string_view utf8) {
    // The four-byte length field holds at most 2^32 - 1 bytes. This check and appendName both fail
    // before anything is appended, so a failed call leaves bytes_ unchanged.
    if (static_cast<std::uint64_t>(utf8.size()) > std::numeric_limits<std::uint32_t>::max())
        fail("String \"" + printableName(viewOf(name)) + "\" is too long for a 4-byte length");
    appendName(bytes_, name);
    appendBigEndian32(bytes_, static_cast<std::uint32_t>(utf8.size()));
    bytes_.append(utf8);
    return *this;
}

PropertyListWriter& PropertyListWriter::add(std::string_view name, const PropertyValue& value) {
    // Dispatches on the alternative the variant holds; the last branch passes it to string, which
    // takes a QString.
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int32_t>)
                int32(name, v);
            else if constexpr (std::is_same_v<T, bool>)
                boolean(name, v);
            else if constexpr (std::is_same_v<T, QColor>)
                color(name, v);
            else
                string(name, v);
        },
        value);
    return *this;
}

void readPropertyList(QByteArrayView list, const PropertyTypeLookup& typeOf,
                      const PropertyItemSink& sink) {
    PropertyListReader reader(list);
    while (!reader.atEnd()) {
        const QByteArrayView name = reader.nextName();
        // Without a lookup every name is unknown, so the first item fails in nextValue; *type
        // below is reached only when a type was found.
        const std::optional<PropertyType> type = typeOf ? typeOf(name) : std::nullopt;
        const QByteArrayView bytes = reader.nextValue(type);
        // The sink gets a view of the name into list, valid only as long as list is.
        sink(name, propertyValue(*type, bytes));
    }
}

std::vector<PropertyItem> readPropertyList(QByteArrayView list, const PropertyTypeLookup& typeOf) {
    std::vector<PropertyItem> items;
    readPropertyList(list, typeOf, [&items](QByteArrayView name, PropertyValue&& value) {
        // The name is copied out of the list so the items outlive it.
        items.push_back({name.toByteArray(), std::move(value)});
    });
    return items;
}

} // namespace platform
