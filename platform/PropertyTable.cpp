#include "platform/PropertyTable.h"

#include "platform/PropertyTarget.h"

#include <algorithm>

namespace platform {

namespace {

int compareIgnoringCase(QByteArrayView a, QByteArrayView b) {
    return a.compare(b, Qt::CaseInsensitive);
}

bool nameBefore(const PropertyDef* a, const PropertyDef* b) {
    return compareIgnoringCase(a->name, b->name) < 0;
}

} // namespace

PropertyTable::PropertyTable(std::initializer_list<PropertyDef> own, const PropertyTable* parent)
    : own_(own), parent_(parent) {
    // Own properties first, so that the stable sort keeps them ahead of an
    // inherited one of the same name, which unique then drops.
    for (const PropertyDef& def : own_)
        index_.push_back(&def);
    if (parent_)
        index_.insert(index_.end(), parent_->index_.begin(), parent_->index_.end());
    std::stable_sort(index_.begin(), index_.end(), nameBefore);
    const auto sameName = [](const PropertyDef* a, const PropertyDef* b) {
        return compareIgnoringCase(a->name, b->name) == 0;
    };
    index_.erase(std::unique(index_.begin(), index_.end(), sameName), index_.end());
}

const PropertyDef* PropertyTable::find(QByteArrayView name) const {
    const auto it = std::lower_bound(
        index_.begin(), index_.end(), name,
        [](const PropertyDef* def, QByteArrayView key) { return compareIgnoringCase(def->name, key) < 0; });
    if (it == index_.end() || compareIgnoringCase((*it)->name, name) != 0)
        return nullptr;
    return *it;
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
