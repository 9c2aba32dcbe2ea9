#pragma once
// A class's settable properties, declared once as constant data: for each,
// the name, the type (which a list reader needs to know where the value ends)
// and how a target is given the value, through a setter (whose parameter
// gives the type) or by keeping it. A class's set names the set of a base
// class it inherits from, so a property shared by several classes is declared
// once. From a set come both the PropertyTable a target applies lists with
// and, at compile time, the check that a list item names a property of its
// class with the item's type (findDeclared):
//   inline constexpr auto kLabelOwnProperties = ownProperties<Label>(
//       settable<&Label::SetText>("Text"),
//       storedProperty("Transparent", PropertyType::Boolean));
//   inline constexpr auto kLabelProperties =
//       ClassProperties<Label>::declare(kLabelOwnProperties, kTextStyleProperties);
#include "platform/core/PropertyList.h"
#include "platform/core/RuntimeCheckCast.h"

#include <QByteArrayView>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace platform {

class PropertyTarget;

struct PropertyDef {
    const char* name; // the property's own spelling; lists may use other letter case
    PropertyType type;
    // Gives the target the value, from bytes the list reader has checked. The
    // target is an object of the table's class (PropertyTable::checkTarget).
    void (*apply)(PropertyTarget& target, const PropertyDef& def, QByteArrayView value);
};

// The properties of one class: its own, and through parent those of a base
// class. Made only by ClassProperties<T>::declare, which checks that the
// parent's class is a base of T: a target that is an object of the set's
// class takes every setter of the set and of its parents.
struct PropertySet {
    std::span<const PropertyDef> own;
    const PropertySet* parent;
    bool (*holds)(const PropertyTarget& target); // the target is of the set's class
    const std::type_info* type;                  // the set's class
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

// A property a setter applies, before it goes into the set of a class.
template <auto Setter> struct Settable { const char* name; };
// A property that is only kept, for its getter (PropertyTarget::stored).
struct Stored {
    const char* name;
    PropertyType type;
};

template <auto Setter>
void applyThroughSetter(PropertyTarget& target, const PropertyDef&, QByteArrayView value) {
    using Traits = SetterTraits<decltype(Setter)>;
    // No check here: the set's class derives from the setter's, and the
    // target was checked once for the whole list to be of the set's class.
    auto& object = static_cast<typename Traits::Class&>(target);
    (object.*Setter)(valueAs<typename Traits::Value>(value));
}

void applyStored(PropertyTarget& target, const PropertyDef& def, QByteArrayView value);

template <class T, auto Setter> constexpr PropertyDef defOf(Settable<Setter> own) {
    using Traits = SetterTraits<decltype(Setter)>;
    static_assert(std::is_base_of_v<typename Traits::Class, T>,
                  "a class's set holds only setters of the class and its bases");
    return {own.name, propertyTypeOf<typename Traits::Value>(), &applyThroughSetter<Setter>};
}

template <class T> constexpr PropertyDef defOf(Stored own) {
    return {own.name, own.type, &applyStored};
}

template <class T> bool holds(const PropertyTarget& target) {
    return dynamic_cast<const T*>(&target) != nullptr;
}

// Property names are ASCII, so folding ASCII letters is all the case
// blindness they need; any other byte only matches itself.
constexpr char foldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether the declared name, a C string, is the name, without regard to
// letter case; stops at the first difference.
constexpr bool declaredAs(const char* declared, std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (declared[i] == '\0' || foldCase(declared[i]) != foldCase(name[i]))
            return false;
    }
    return declared[name.size()] == '\0';
}

// Called only where a set is declared wrongly, so that the declaration does
// not compile and the error names the fault.
void twoPropertiesOfOneName();
void emptyPropertyName();

} // namespace detail

// Whether two names name the same property: equal without regard to letter
// case.
constexpr bool samePropertyName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (detail::foldCase(a[i]) != detail::foldCase(b[i]))
            return false;
    }
    return true;
}

// A property that a setter applies, e.g. settable<&TextField::SetText>("Text").
template <auto Setter> constexpr detail::Settable<Setter> settable(const char* name) {
    return {name};
}

// A property that is only kept, for its getter (PropertyTarget::stored).
constexpr detail::Stored storedProperty(const char* name, PropertyType type) {
    return {name, type};
}

// Class T's own properties, in the order given: only a setter of T or of a
// base of T fits.
template <class T, class... Declared>
consteval std::array<PropertyDef, sizeof...(Declared)> ownProperties(Declared... declared) {
    return {detail::defOf<T>(declared)...};
}

// The property of that name in the set, without regard to letter case, the
// set's own hiding inherited ones of the same name; nullptr when the class
// has none. PropertyTable::find gives the same answer at run time.
constexpr const PropertyDef* findDeclared(const PropertySet& set, std::string_view name) {
    for (const PropertySet* level = &set; level; level = level->parent) {
        for (const PropertyDef& def : level->own) {
            if (detail::declaredAs(def.name, name))
                return &def;
        }
    }
    return nullptr;
}

// The property set of class T.
template <class T> class ClassProperties : public PropertySet {
public:
    // T's own properties, and nothing inherited.
    template <std::size_t N>
    static consteval ClassProperties declare(const std::array<PropertyDef, N>& own) {
        checkNames(own);
        return ClassProperties(PropertySet{own, nullptr, &detail::holds<T>, &typeid(T)});
    }
    // T's own properties after those of the set of a base class of T.
    template <std::size_t N, class Base>
    static consteval ClassProperties declare(const std::array<PropertyDef, N>& own,
                                             const ClassProperties<Base>& inherited) {
        static_assert(std::is_base_of_v<Base, T>, "a class inherits properties only from a base");
        checkNames(own);
        return ClassProperties(PropertySet{own, &inherited, &detail::holds<T>, &typeid(T)});
    }

private:
    constexpr explicit ClassProperties(const PropertySet& set) : PropertySet(set) {}

    template <std::size_t N>
    static consteval void checkNames(const std::array<PropertyDef, N>& own) {
        for (std::size_t i = 0; i < N; ++i) {
            if (std::string_view(own[i].name).empty())
                detail::emptyPropertyName();
            for (std::size_t j = i + 1; j < N; ++j) {
                if (samePropertyName(own[i].name, own[j].name))
                    detail::twoPropertiesOfOneName();
            }
        }
    }
};

class PropertyTable {
public:
    // The table of a set: its own properties and those it inherits.
    explicit PropertyTable(const PropertySet& set);

    const PropertySet& set() const { return set_; }
    // The property of that name, without regard to letter case, or nullptr.
    const PropertyDef* find(QByteArrayView name) const;
    // Every property the table knows, inherited ones first.
    std::vector<const PropertyDef*> all() const;
    // Throws RuntimeException unless the target is an object of the set's
    // class; every setter of the set and of those it inherits can then be
    // called on it.
    void checkTarget(const PropertyTarget& target) const;

private:
    const PropertySet& set_;
    // Every property the table finds, by its lower-case name, own ones hiding
    // inherited ones of the same name. Sorted by the names' length: a name is
    // compared only with the few of its own length, which start at
    // firstOfLength_[length] and end where the next length starts.
    struct IndexEntry {
        std::string folded;
        const PropertyDef* def;
    };
    std::vector<IndexEntry> index_;
    std::vector<std::size_t> firstOfLength_;
};

} // namespace platform
