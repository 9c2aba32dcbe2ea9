#include "platform/core/PropertyTarget.h"

#include "platform/core/PropertyTable.h"

#include <QVarLengthArray>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// What a control's list keeps, at least: its Index, the four Lock properties
// and AutoDeactivate.
constexpr std::size_t kTypicalStored = 8;

} // namespace

PropertyTarget::~PropertyTarget() = default;

void PropertyTarget::store(const char* name, PropertyValue value) {
    for (auto& [key, kept] : stored_) {
        // A table's name is mostly the very string kept before; others
        // mostly differ in their first letter.
        if (key == name || (key[0] == name[0] && std::strcmp(key, name) == 0)) {
            kept = std::move(value);
            return;
        }
    }
    if (stored_.empty())
        stored_.reserve(kTypicalStored);
    stored_.emplace_back(name, std::move(value));
}

const PropertyValue* PropertyTarget::findStored(std::string_view name) const {
    for (const auto& [key, kept] : stored_) {
        if (key == name)
            return &kept;
    }
    return nullptr;
}

std::int32_t PropertyTarget::storedInt(const char* name, std::int32_t fallback) const {
    const PropertyValue* kept = findStored(name);
    const auto* value = kept ? std::get_if<std::int32_t>(kept) : nullptr;
    return value ? *value : fallback;
}

bool PropertyTarget::storedBool(const char* name, bool fallback) const {
    const PropertyValue* kept = findStored(name);
    const auto* value = kept ? std::get_if<bool>(kept) : nullptr;
    return value ? *value : fallback;
}

QString PropertyTarget::storedString(const char* name) const {
    const PropertyValue* kept = findStored(name);
    const auto* value = kept ? std::get_if<QString>(kept) : nullptr;
    return value ? *value : QString();
}

void SetProperties(PropertyTarget& target, QByteArrayView list) {
    const PropertyTable& table = target.propertyTable();
    // Once for the list: every setter of the table can be called on the target.
    table.checkTarget(target);
    // The whole list is read and checked first, each name looked up once;
    // each value is converted only when its setter is called.
    struct Item {
        const PropertyDef* def;
        QByteArrayView value;
    };
    QVarLengthArray<Item, 64> items;
    PropertyListReader reader(list);
    while (!reader.atEnd()) {
        const PropertyDef* def = table.find(reader.nextName());
        const QByteArrayView value =
            reader.nextValue(def ? std::optional(def->type) : std::nullopt);
        items.append({def, value});
    }
    for (const Item& item : items)
        item.def->apply(target, *item.def, item.value);
}

} // namespace platform
