#pragma once
// A class's settable properties: for each, the name, the type (which a list
// reader needs to know where the value ends) and how to give a target the
// value. Each class keeps one table, chained to its parent class's, so a
// lookup finds the class's own properties first and then inherited ones.
#include "platform/core/PropertyList.h"

#include <QByteArrayView>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace platform {

class PropertyTarget;

struct PropertyDef {
    const char* name; // the property's own spelling; lists may use other letter case
    PropertyType type;
    void (*apply)(PropertyTarget& target, const PropertyDef& def, const PropertyValue& value);
};

class PropertyTable {
public:
    PropertyTable(std::initializer_list<PropertyDef> own, const PropertyTable* parent = nullptr);
    // The index points into the table itself.
    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;

    // The property of that name, without regard to letter case, or nullptr.
    const PropertyDef* find(QByteArrayView name) const;
    // Every property the table knows, inherited ones first.
    std::vector<const PropertyDef*> all() const;

private:
    std::vector<PropertyDef> own_;
    const PropertyTable* parent_;
    // Every property the table finds by its lower-case name, own ones hiding
    // inherited ones of the same name.
    struct NameHash {
        using is_transparent = void; // looked up by string_view
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, const PropertyDef*, NameHash, std::equal_to<>> index_;
    std::size_t longestName_ = 0;
};

namespace detail {

template <class> struct SetterTraits;
template <class C, class A> struct SetterTraits<void (C::*)(A)> {
    using Class = C;
    using Value = std::remove_cvref_t<A>;
};

template <class V> constexpr PropertyType propertyTypeOf() {
    if constexpr (std::is_same_v<V, std::int32_t>)
        return PropertyType::Int32;
    else if constexpr (std::is_same_v<V, bool>)
        return PropertyType::Boolean;
    else if constexpr (std::is_same_v<V, QColor>)
        return PropertyType::Color;
    else {
        static_assert(std::is_same_v<V, QString>,
                      "a property setter takes int32, bool, QColor or QString");
        return PropertyType::String;
    }
}

template <auto Setter>
void applyThroughSetter(PropertyTarget& target, const PropertyDef&, const PropertyValue& value) {
    using Traits = SetterTraits<decltype(Setter)>;
    auto& object = dynamic_cast<typename Traits::Class&>(target);
    (object.*Setter)(std::get<typename Traits::Value>(value));
}

void applyStored(PropertyTarget& target, const PropertyDef& def, const PropertyValue& value);

} // namespace detail

// A property that a setter applies, e.g. settable<&TextField::SetText>("Text").
template <auto Setter> PropertyDef settable(const char* name) {
    using Value = typename detail::SetterTraits<decltype(Setter)>::Value;
    return {name, detail::propertyTypeOf<Value>(), &detail::applyThroughSetter<Setter>};
}

// A property that is only kept, for its getter (PropertyTarget::stored).
inline PropertyDef storedProperty(const char* name, PropertyType type) {
    return {name, type, &detail::applyStored};
}

} // namespace platform
