#include "platform/PropertyTable.h"

#include "platform/PropertyTarget.h"

#include <algorithm>

namespace platform {

namespace {

// Property names are ASCII, so folding ASCII letters is all the case
// blindness they need; any other byte only matches itself.
char foldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int compareIgnoringCase(QByteArrayView a, QByteArrayView b) {
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(foldCase(a[i]));
        const auto y = static_cast<unsigned char>(foldCase(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

PropertyTable::PropertyTable(std::initializer_list<PropertyDef> own, const PropertyTable* parent)
    : own_(own), parent_(parent) {
    // Own properties first, so that the stable sort keeps them ahead of an
    // inherited one of the same name, which unique then drops.
    for (const PropertyDef& def : own_)
        index_.push_back({QByteArrayView(def.name), &def});
    if (parent_)
        index_.insert(index_.end(), parent_->index_.begin(), parent_->index_.end());
    std::stable_sort(index_.begin(), index_.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return compareIgnoringCase(a.name, b.name) < 0;
    });
    const auto sameName = [](const IndexEntry& a, const IndexEntry& b) {
        return compareIgnoringCase(a.name, b.name) == 0;
    };
    index_.erase(std::unique(index_.begin(), index_.end(), sameName), index_.end());
}

const PropertyDef* PropertyTable::find(QByteArrayView name) const {
    const auto it = std::lower_bound(index_.begin(), index_.end(), name,
                                     [](const IndexEntry& entry, QByteArrayView key) {
                                         return compareIgnoringCase(entry.name, key) < 0;
                                     });
    if (it == index_.end() || compareIgnoringCase(it->name, name) != 0)
        return nullptr;
    return it->def;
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
