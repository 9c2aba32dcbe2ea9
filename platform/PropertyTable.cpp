#include "platform/PropertyTable.h"

#include "platform/PropertyTarget.h"

namespace platform {

namespace {

bool sameNameIgnoringCase(QByteArrayView a, const char* b) {
    const QByteArrayView other(b);
    return a.compare(other, Qt::CaseInsensitive) == 0;
}

} // namespace

PropertyTable::PropertyTable(std::initializer_list<PropertyDef> own, const PropertyTable* parent)
    : own_(own), parent_(parent) {}

const PropertyDef* PropertyTable::find(QByteArrayView name) const {
    for (const PropertyTable* table = this; table; table = table->parent_) {
        for (const PropertyDef& def : table->own_) {
            if (sameNameIgnoringCase(name, def.name))
                return &def;
        }
    }
    return nullptr;
}

std::vector<const PropertyDef*> PropertyTable::all() const {
    std::vector<const PropertyDef*> defs =
        parent_ ? parent_->all() : std::vector<const PropertyDef*>{};
    for (const PropertyDef& def : own_)
        defs.push_back(&def);
    return defs;
}

namespace detail {

void applyStored(PropertyTarget& target, const PropertyDef& def, const PropertyValue& value) {
    target.store(def.name, value);
}

} // namespace detail

} // namespace platform
