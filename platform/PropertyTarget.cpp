/*
 * Keeps a target's stored property values as a list of name and value pairs, searched in order.
 * The typed getters fall back when a name is absent or holds a different type. SetProperties
 * parses a property list against the target's table, then calls each found property's apply with
 * its parsed value.
 */
#include "platform/PropertyTarget.h"

#include "platform/PropertyTable.h"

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
    // Storing a name that is already present replaces its value where it stands, so each name
    // occurs in the list at most once.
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
    // A value of another type counts as absent. For example, a bool stored under "ButtonStyle"
    // makes storedInt return the fallback.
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
    // The reader looks each name up once, in list order; the properties it
    // found are kept to apply the items with.
    std::vector<const PropertyDef*> defs;
    const std::vector<PropertyItem> items =
        readPropertyList(list, [&](QByteArrayView name) -> std::optional<PropertyType> {
            const PropertyDef* def = table.find(name);
            if (!def)
                return std::nullopt;
            defs.push_back(def);
            return def->type;
        });
    // defs[i] is used for items[i], which requires the reader to produce exactly one item per name
    // it found, in the same order. For stored properties, apply is detail::applyStored, which
    // calls store.
    for (std::size_t i = 0; i < items.size(); ++i)
        defs[i]->apply(target, *defs[i], items[i].value);
}

} // namespace platform
