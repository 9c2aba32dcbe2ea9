#pragma once
// A class's settable properties: for each, the name, the type (which a list
// reader needs to know where the value ends) and how to give a target the
// value. Each class keeps one table, made once by PropertyTable::of and
// chained to its parent class's, so a lookup finds the class's own
// properties first and then inherited ones.
#include "platform/core/PropertyList.h"
#include "platform/core/RuntimeCheckCast.h"

#include <QByteArrayView>
#include <cstdint>
#include <initializer_list>
#include <string>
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

// A property a setter applies, before it goes into the table of a class.
template <auto Setter> struct Settable { const char* name; };
// A property that is only kept, for its getter (PropertyTarget::stored).
struct Stored {
    const char* name;
    PropertyType type;
};

template <auto Setter>
void applyThroughSetter(PropertyTarget& target, const PropertyDef&, QByteArrayView value) {
    using Traits = SetterTraits<decltype(Setter)>;
    // No check here: the table's class derives from the setter's, and the
    // target was checked once for the whole list to be of the table's class.
    auto& object = static_cast<typename Traits::Class&>(target);
    (object.*Setter)(valueAs<typename Traits::Value>(value));
}

void applyStored(PropertyTarget& target, const PropertyDef& def, QByteArrayView value);

template <class T, auto Setter> PropertyDef defOf(Settable<Setter> own) {
    using Traits = SetterTraits<decltype(Setter)>;
    static_assert(std::is_base_of_v<typename Traits::Class, T>,
                  "a class's table holds only setters of the class and its bases");
    return {own.name, propertyTypeOf<typename Traits::Value>(), &applyThroughSetter<Setter>};
}

template <class T> PropertyDef defOf(Stored own) {
    return {own.name, own.type, &applyStored};
}

} // namespace detail

// A property that a setter applies, e.g. settable<&TextField::SetText>("Text").
template <auto Setter> detail::Settable<Setter> settable(const char* name) {
    return {name};
}

// A property that is only kept, for its getter (PropertyTarget::stored).
inline detail::Stored storedProperty(const char* name, PropertyType type) {
    return {name, type};
}

// One property of class T's table: only a setter of T or of a base of T
// converts to it.
template <class T> class ClassProperty {
public:
    template <auto Setter>
    ClassProperty(detail::Settable<Setter> own) : def_(detail::defOf<T>(own)) {}
    ClassProperty(detail::Stored own) : def_(detail::defOf<T>(own)) {}
    const PropertyDef& def() const { return def_; }

private:
    PropertyDef def_;
};

class PropertyTable {
public:
    // The table of class T: its own properties and those it inherits from
    // the parent table, the table of a base class of T, e.g.
    //   PropertyTable::of<Label>({settable<&Label::SetText>("Text"), ...},
    //                            &textStyleProperties())
    template <class T>
    static PropertyTable of(std::initializer_list<ClassProperty<T>> own,
                            const PropertyTable* parent = nullptr) {
        std::vector<PropertyDef> defs;
        defs.reserve(own.size());
        for (const ClassProperty<T>& property : own)
            defs.push_back(property.def());
        return PropertyTable(&holds<T>, typeid(T), parent, std::move(defs));
    }
    // The index points into the table itself.
    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;

    // The property of that name, without regard to letter case, or nullptr.
    const PropertyDef* find(QByteArrayView name) const;
    // Every property the table knows, inherited ones first.
    std::vector<const PropertyDef*> all() const;
    // Throws RuntimeException unless the target is an object of the class of
    // this table and of each table it inherits from: the setters of all of
    // them can then be called on it.
    void checkTarget(const PropertyTarget& target) const;

private:
    using Holds = bool (*)(const PropertyTarget&);
    template <class T> static bool holds(const PropertyTarget& target) {
        return dynamic_cast<const T*>(&target) != nullptr;
    }
    PropertyTable(Holds holds, const std::type_info& type, const PropertyTable* parent,
                  std::vector<PropertyDef> own);

    Holds holds_;
    const std::type_info& type_;
    std::vector<PropertyDef> own_;
    const PropertyTable* parent_;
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
