#include "platform/core/PropertyTable.h"

#include "platform/core/PropertyTarget.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

// Property names are ASCII, so folding ASCII letters is all the case
// blindness they need; any other byte only matches itself.
char foldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string foldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = foldCase(c);
    return folded;
}

} // namespace

PropertyTable::PropertyTable(std::initializer_list<PropertyDef> own, const PropertyTable* parent)
    : own_(own), parent_(parent) {
    if (parent_) {
        index_ = parent_->index_;
        longestName_ = parent_->longestName_;
    }
    for (const PropertyDef& def : own_) {
        index_.insert_or_assign(foldedName(def.name), &def);
        longestName_ = std::max(longestName_, std::string_view(def.name).size());
    }
}

const PropertyDef* PropertyTable::find(QByteArrayView name) const {
    // Folded on the stack: no allocation per lookup.
    std::array<char, 64> buffer;
    const auto size = static_cast<std::size_t>(name.size());
    if (size > longestName_ || size > buffer.size())
        return nullptr;
    for (std::size_t i = 0; i < size; ++i)
        buffer[i] = foldCase(name[static_cast<qsizetype>(i)]);
    const auto it = index_.find(std::string_view(buffer.data(), size));
    return it == index_.end() ? nullptr : it->second;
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
