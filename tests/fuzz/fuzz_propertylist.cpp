// Fuzzes the property-list reader. Any byte string either reads as a list or
// raises PropertyListException; a list that reads encodes back to a list that
// reads as the same items (texts that are not valid UTF-8 come back with
// replacement characters, so bytes alone can differ). AddressSanitizer
// catches any read past the end.
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyList.h"

#include <QHash>
#include <cstdint>
#include <cstdlib>

namespace {

std::optional<platform::PropertyType> typeOf(QByteArrayView name) {
    using T = platform::PropertyType;
    static const QHash<QByteArray, T> types = {
        {"name", T::String}, {"text", T::String},   {"left", T::Int32},
        {"index", T::Int32}, {"visible", T::Boolean}, {"textcolor", T::Color},
        {"i", T::Int32},     {"b", T::Boolean},     {"c", T::Color}, {"s", T::String},
    };
    const auto it = types.constFind(name.toByteArray().toLower());
    if (it == types.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Copy into an exact-size heap buffer so a read past the end is caught.
    const QByteArray list(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<platform::PropertyItem> items;
    try {
        items = platform::readPropertyList(QByteArrayView(list), typeOf);
    } catch (const platform::PropertyListException&) {
        return 0;
    }
    platform::PropertyListWriter writer;
    for (const auto& item : items)
        writer.add(std::string_view(item.name.constData(), static_cast<std::size_t>(item.name.size())), item.value);
    const auto again = platform::readPropertyList(QByteArrayView(writer.bytes()), typeOf);
    if (again.size() != items.size())
        std::abort();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (again[i].name != items[i].name || again[i].value != items[i].value)
            std::abort();
    }
    return 0;
}
