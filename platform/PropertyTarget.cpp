#include "platform/PropertyTarget.h"

#include "platform/PropertyTable.h"

#include <optional>

namespace platform {

PropertyTarget::~PropertyTarget() = default;

void PropertyTarget::store(const char* name, const PropertyValue& value) {
    stored_.insert(QByteArray(name), value);
}

std::int32_t PropertyTarget::storedInt(const char* name, std::int32_t fallback) const {
    const auto it = stored_.constFind(QByteArray::fromRawData(name, qstrlen(name)));
    if (it != stored_.cend()) {
        if (const auto* value = std::get_if<std::int32_t>(&*it))
            return *value;
    }
    return fallback;
}

bool PropertyTarget::storedBool(const char* name, bool fallback) const {
    const auto it = stored_.constFind(QByteArray::fromRawData(name, qstrlen(name)));
    if (it != stored_.cend()) {
        if (const auto* value = std::get_if<bool>(&*it))
            return *value;
    }
    return fallback;
}

QString PropertyTarget::storedString(const char* name) const {
    const auto it = stored_.constFind(QByteArray::fromRawData(name, qstrlen(name)));
    if (it != stored_.cend()) {
        if (const auto* value = std::get_if<QString>(&*it))
            return *value;
    }
    return {};
}

void SetProperties(PropertyTarget& target, QByteArrayView list) {
    const PropertyTable& table = target.propertyTable();
    const std::vector<PropertyItem> items =
        readPropertyList(list, [&table](QByteArrayView name) -> std::optional<PropertyType> {
            if (const PropertyDef* def = table.find(name))
                return def->type;
            return std::nullopt;
        });
    for (const PropertyItem& item : items) {
        const PropertyDef* def = table.find(item.name);
        def->apply(target, *def, item.value);
    }
}

} // namespace platform
