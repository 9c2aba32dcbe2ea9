/*
 * Builds the run-time lookup for a property set. The constructor walks the inheritance from the
 * root down, folds each name to lower case, and lets a later level's definition replace an earlier
 * one of the same folded name. It then sorts the entries by name length and records where each
 * length starts. find compares a name only with entries of its own length, first byte for byte
 * against the declared spelling, then without regard to case. all lists every definition level by
 * level, and checkTarget guards the casts the setters make.
 */
#include "platform/core/PropertyTable.h"

#include "platform/core/PropertyTarget.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Folds ASCII letters only, so "BackColor" becomes "backcolor".
std::string foldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = detail::foldCase(c);
    return folded;
}

// The sets from the root of the inheritance down to this one.
std::vector<const PropertySet*> levelsOf(const PropertySet& set) {
    std::vector<const PropertySet*> levels;
    for (const PropertySet* level = &set; level; level = level->parent)
        levels.push_back(level);
    // Root first, so a class's own definitions are visited last and replace inherited ones of the
    // same name.
    std::reverse(levels.begin(), levels.end());
    return levels;
}

} // namespace

PropertyTable::PropertyTable(const PropertySet& set) : set_(set) {
    for (const PropertySet* level : levelsOf(set_)) {
        for (const PropertyDef& def : level->own) {
            std::string folded = foldedName(def.name);
            const auto same =
                std::find_if(index_.begin(), index_.end(),
                             [&](const IndexEntry& entry) { return entry.folded == folded; });
            // Replacing keeps the inherited entry's place, and only its definition changes.
            if (same != index_.end())
                same->def = &def;
            else
                index_.push_back({std::move(folded), &def});
        }
    }
    // Stable, so entries of one length keep their declaration order.
    std::stable_sort(index_.begin(), index_.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return a.folded.size() < b.folded.size();
    });
    const std::size_t longest = index_.empty() ? 0 : index_.back().folded.size();
    // Size longest + 2, so firstOfLength_[length + 1] exists for every length up to longest. Names
    // of lengths 4, 4 and 9 give firstOfLength_[4] = 0, [5] through [9] = 2 and [10] = 3.
    firstOfLength_.assign(longest + 2, 0);
    for (std::size_t length = 0, at = 0; length <= longest + 1; ++length) {
        while (at < index_.size() && index_[at].folded.size() < length)
            ++at;
        firstOfLength_[length] = at;
    }
}

const PropertyDef* PropertyTable::find(QByteArrayView name) const {
    const auto length = static_cast<std::size_t>(name.size());
    // An empty name, or one longer than every entry, has no slot and finds nothing.
    if (length == 0 || length + 1 >= firstOfLength_.size())
        return nullptr;
    const std::size_t first = firstOfLength_[length];
    const std::size_t end = firstOfLength_[length + 1];
    // Lists mostly spell a name as its class does: try that first.
    for (std::size_t at = first; at < end; ++at) {
        // A declared name has the same length as its folded entry, so memcmp stays inside both
        // strings.
        const char* spelled = index_[at].def->name;
        if (spelled[0] == name[0] && std::memcmp(spelled, name.data(), length) == 0)
            return index_[at].def;
    }
    for (std::size_t at = first; at < end; ++at) {
        const std::string& folded = index_[at].folded;
        std::size_t i = 0;
        // Only the query needs folding, because the entry is already lower case.
        while (i < length && detail::foldCase(name[static_cast<qsizetype>(i)]) == folded[i])
            ++i;
        if (i == length)
            return index_[at].def;
    }
    return nullptr;
}

std::vector<const PropertyDef*> PropertyTable::all() const {
    std::vector<const PropertyDef*> defs;
    for (const PropertySet* level : levelsOf(set_)) {
        for (const PropertyDef& def : level->own)
            defs.push_back(&def);
    }
    return defs;
}

void PropertyTable::checkTarget(const PropertyTarget& target) const {
    // holds tests the target with dynamic_cast against the set's class.
    if (!set_.holds(target))
        detail::throwBadCast(typeid(target), *set_.type);
}

namespace detail {

void applyStored(PropertyTarget& target, const PropertyDef& def, QByteArrayView value) {
    // Keeps the value under the declared spelling, so every list spelling lands in one slot.
    target.store(def.name, propertyValue(def.type, value));
}

// Never called at run time: a call only stops a set's declaration from
// compiling.
void twoPropertiesOfOneName() {}
void emptyPropertyName() {}

} // namespace detail

} // namespace platform
