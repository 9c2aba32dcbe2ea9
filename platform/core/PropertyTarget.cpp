#include "platform/core/PropertyTarget.h"

#include "platform/core/PropertyTable.h"

#include <optional>

namespace platform {

PropertyTarget::~PropertyTarget() = default;

void PropertyTarget::store(const char* name, const PropertyValue& value) {
    for (auto& [key, kept] : stored_) {
        if (key == name) {
            kept = value;
            return;
        }
    }
    stored_.emplace_back(name, value);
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
    // Each name is looked up once: the reader asks for its type, then hands
    // over the value, which is kept with the property found.
    std::vector<std::pair<const PropertyDef*, PropertyValue>> items;
    const PropertyDef* current = nullptr;
    readPropertyList(
        list,
        [&](QByteArrayView name) -> std::optional<PropertyType> {
            current = table.find(name);
            if (!current)
                return std::nullopt;
            return current->type;
        },
        [&](QByteArrayView, PropertyValue&& value) { items.emplace_back(current, std::move(value)); });
    for (const auto& [def, value] : items)
        def->apply(target, *def, value);
}

} // namespace platform
