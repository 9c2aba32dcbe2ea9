#include "platform/core/PropertyTable.h"

#include "platform/core/PropertyTarget.h"

#include <algorithm>
#include <cstring>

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

PropertyTable::PropertyTable(Holds holds, const std::type_info& type, const PropertyTable* parent,
                             std::vector<PropertyDef> own)
    : holds_(holds), type_(type), own_(std::move(own)), parent_(parent) {
    if (parent_)
        index_ = parent_->index_;
    for (const PropertyDef& def : own_) {
        std::string folded = foldedName(def.name);
        const auto same = std::find_if(index_.begin(), index_.end(), [&](const IndexEntry& entry) {
            return entry.folded == folded;
        });
        if (same != index_.end())
            same->def = &def;
        else
            index_.push_back({std::move(folded), &def});
    }
    std::stable_sort(index_.begin(), index_.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return a.folded.size() < b.folded.size();
    });
    const std::size_t longest = index_.empty() ? 0 : index_.back().folded.size();
    firstOfLength_.assign(longest + 2, 0);
    for (std::size_t length = 0, at = 0; length <= longest + 1; ++length) {
        while (at < index_.size() && index_[at].folded.size() < length)
            ++at;
        firstOfLength_[length] = at;
    }
}

const PropertyDef* PropertyTable::find(QByteArrayView name) const {
    const auto length = static_cast<std::size_t>(name.size());
    if (length == 0 || length + 1 >= firstOfLength_.size())
        return nullptr;
    const std::size_t first = firstOfLength_[length];
    const std::size_t end = firstOfLength_[length + 1];
    // Lists mostly spell a name as its class does: try that first.
    for (std::size_t at = first; at < end; ++at) {
        const char* spelled = index_[at].def->name;
        if (spelled[0] == name[0] && std::memcmp(spelled, name.data(), length) == 0)
            return index_[at].def;
    }
    for (std::size_t at = first; at < end; ++at) {
        const std::string& folded = index_[at].folded;
        std::size_t i = 0;
        while (i < length && foldCase(name[static_cast<qsizetype>(i)]) == folded[i])
            ++i;
        if (i == length)
            return index_[at].def;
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

void PropertyTable::checkTarget(const PropertyTarget& target) const {
    for (const PropertyTable* table = this; table; table = table->parent_) {
        if (!table->holds_(target))
            detail::throwBadCast(typeid(target), table->type_);
    }
}

namespace detail {

void applyStored(PropertyTarget& target, const PropertyDef& def, QByteArrayView value) {
    target.store(def.name, propertyValue(def.type, value));
}

} // namespace detail

} // namespace platform
