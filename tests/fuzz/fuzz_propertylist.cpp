// Fuzzes the property-list reader. Any byte string either reads as a list or
// raises PropertyListException; a list that reads encodes back to a list that
// reads as the same items (texts that are not valid UTF-8 come back with
// replacement characters, so bytes alone can differ). SetProperties on a
// target with the same properties applies exactly the items read, in order,
// or nothing at all. AddressSanitizer catches any read past the end.
#include "platform/core/Exceptions.h"
#include "platform/core/PropertyList.h"
#include "platform/core/PropertyTable.h"
#include "platform/core/PropertyTarget.h"

#include <QHash>
#include <cstdint>
#include <cstdlib>

namespace {

std::optional<platform::PropertyType> typeOf(QByteArrayView name) {
    using T = platform::PropertyType;
    static const QHash<QByteArray, T> types = {
        {"name", T::String},     {"text", T::String},     {"left", T::Int32}, {"index", T::Int32},
        {"visible", T::Boolean}, {"textcolor", T::Color}, {"i", T::Int32},    {"b", T::Boolean},
        {"c", T::Color},         {"s", T::String},
    };
    const auto it = types.constFind(name.toByteArray().toLower());
    if (it == types.constEnd())
        return std::nullopt;
    return *it;
}

// A target with a setter for each property of typeOf: each records what it
// was given.
class RecordingTarget : public platform::PropertyTarget {
public:
    const platform::PropertyTable& propertyTable() const override {
        using platform::settable;
        static constexpr auto own = platform::ownProperties<RecordingTarget>(
            settable<&RecordingTarget::record<0, QString>>("Name"),
            settable<&RecordingTarget::record<1, QString>>("Text"),
            settable<&RecordingTarget::record<2, std::int32_t>>("Left"),
            settable<&RecordingTarget::record<3, std::int32_t>>("Index"),
            settable<&RecordingTarget::record<4, bool>>("Visible"),
            settable<&RecordingTarget::record<5, QColor>>("TextColor"),
            settable<&RecordingTarget::record<6, std::int32_t>>("I"),
            settable<&RecordingTarget::record<7, bool>>("B"),
            settable<&RecordingTarget::record<8, QColor>>("C"),
            settable<&RecordingTarget::record<9, QString>>("S"));
        static constexpr auto properties = platform::ClassProperties<RecordingTarget>::declare(own);
        static const platform::PropertyTable table(properties);
        return table;
    }
    template <int Property, class V> void record(const V& value) {
        static constexpr const char* kNames[] = {"name",      "text", "left", "index", "visible",
                                                 "textcolor", "i",    "b",    "c",     "s"};
        applied.push_back({QByteArray(kNames[Property]), value});
    }
    std::vector<platform::PropertyItem> applied;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Copy into an exact-size heap buffer so a read past the end is caught.
    const QByteArray list(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::vector<platform::PropertyItem> items;
    RecordingTarget target;
    try {
        items = platform::readPropertyList(QByteArrayView(list), typeOf);
    } catch (const platform::PropertyListException&) {
        try {
            platform::SetProperties(target, QByteArrayView(list));
        } catch (const platform::PropertyListException&) {
            if (!target.applied.empty())
                std::abort();
            return 0;
        }
        std::abort(); // one reader refused the list, the other took it
    }
    platform::SetProperties(target, QByteArrayView(list));
    if (target.applied.size() != items.size())
        std::abort();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (target.applied[i].name != items[i].name.toLower() ||
            target.applied[i].value != items[i].value)
            std::abort();
    }
    platform::PropertyListWriter writer;
    for (const auto& item : items)
        writer.add(
            std::string_view(item.name.constData(), static_cast<std::size_t>(item.name.size())),
            item.value);
    const auto again = platform::readPropertyList(QByteArrayView(writer.bytes()), typeOf);
    if (again.size() != items.size())
        std::abort();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (again[i].name != items[i].name || again[i].value != items[i].value)
            std::abort();
    }
    return 0;
}
