#pragma once
// One item of a property list as the window writes it: the name as the lists
// spell it, the property's type and where the value comes from. Items are
// made against the properties a class declares in its header after the class
// (platform/Label.h), e.g. with using Items = ItemsOf<platform::kLabelProperties>:
//   Items::fixed<"Multiline">(false)           a value every control shares
//   Items::fromRow<"Text", Source::Text>()     a value from the control's row
// The name is looked up in the class's properties at compile time, without
// regard to letter case as a list reader does; a name the class lacks, or a
// value of another type than the property's, does not compile. The type is
// the declaration's, so it is written nowhere else.
#include "platform/core/PropertyTable.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

namespace window {

// Where an item's value comes from: the same for every control of the class
// (Fixed), or the control's row.
enum class Source {
    Fixed,
    Name,
    Left,
    Top,
    Width,
    Height,
    TabPanelIndex,
    TabIndex,
    Text,
    CueText,
    HelpTag,
    TextAlign,
    AutoDeactivate,
    InitialParent,
    // Only a control on a page carries this item; the text fields on the
    // window leave it out altogether.
    InitialParentOnPage,
    TabDefinition,
};

// A fixed Color, as 0xRRGGBB.
struct Rgb {
    std::int32_t value;
};

inline constexpr Rgb kBlack{0x000000};
inline constexpr Rgb kWhite{0xFFFFFF};
// The TextFont that keeps the font a control's widget inherits.
inline constexpr std::string_view kSystemFont = "System";

// How the window writes one item of a list; what a reader gets back from the
// list is a platform::PropertyItem.
struct ItemRecipe {
    std::string_view name; // spelled as the lists spell it
    platform::PropertyType type;
    Source source = Source::Fixed;
    std::int32_t number = 0; // fixed Int32, Boolean (0/1) or Color (0xRRGGBB)
    std::string_view text{}; // fixed String
};

// The type of the value a row gives.
constexpr platform::PropertyType sourceType(Source source) {
    using platform::PropertyType;
    switch (source) {
    case Source::Left:
    case Source::Top:
    case Source::Width:
    case Source::Height:
    case Source::TabPanelIndex:
    case Source::TabIndex:
    case Source::TextAlign:
        return PropertyType::Int32;
    case Source::AutoDeactivate:
        return PropertyType::Boolean;
    case Source::Fixed:
    case Source::Name:
    case Source::Text:
    case Source::CueText:
    case Source::HelpTag:
    case Source::InitialParent:
    case Source::InitialParentOnPage:
    case Source::TabDefinition:
        break;
    }
    return PropertyType::String;
}

// The type of a fixed value: std::int32_t, bool, Rgb or std::string_view.
template <class V> constexpr platform::PropertyType fixedType() {
    using platform::PropertyType;
    if constexpr (std::is_same_v<V, std::int32_t>)
        return PropertyType::Int32;
    else if constexpr (std::is_same_v<V, bool>)
        return PropertyType::Boolean;
    else if constexpr (std::is_same_v<V, Rgb>)
        return PropertyType::Color;
    else {
        static_assert(std::is_same_v<V, std::string_view>,
                      "a fixed value is std::int32_t, bool, Rgb or std::string_view");
        return PropertyType::String;
    }
}

// An item's name as a template argument, so that the lookup of it is a
// constant.
template <std::size_t N> struct ItemName {
    char text[N]{};
    consteval ItemName(const char (&name)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = name[i];
    }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

// The items of lists for the class whose properties are Properties.
template <const auto& Properties> struct ItemsOf {
    template <ItemName Name, class V> static consteval ItemRecipe fixed(V value) {
        constexpr const platform::PropertyDef* def =
            platform::findDeclared(Properties, Name.view());
        static_assert(def != nullptr, "the class has no property of this name");
        static_assert(def == nullptr || def->type == fixedType<V>(),
                      "the value is not of the property's type");
        ItemRecipe item{Name.view(), fixedType<V>()};
        if constexpr (std::is_same_v<V, std::string_view>)
            item.text = value;
        else if constexpr (std::is_same_v<V, Rgb>)
            item.number = value.value;
        else
            item.number = value;
        return item;
    }

    template <ItemName Name, Source From> static consteval ItemRecipe fromRow() {
        static_assert(From != Source::Fixed, "a fixed item gives its value");
        constexpr const platform::PropertyDef* def =
            platform::findDeclared(Properties, Name.view());
        static_assert(def != nullptr, "the class has no property of this name");
        static_assert(def == nullptr || def->type == sourceType(From),
                      "the row gives a value of another type than the property's");
        return {Name.view(), sourceType(From), From};
    }
};

// Whether the items of a list, the opening ones and the rest, each name a
// property of the set, with the property's type, and no property is named
// twice: what a list of the set's class may hold.
constexpr bool itemsFit(const platform::PropertySet& properties,
                        std::span<const ItemRecipe> opening, std::span<const ItemRecipe> rest) {
    const std::size_t count = opening.size() + rest.size();
    const auto at = [&](std::size_t i) -> const ItemRecipe& {
        return i < opening.size() ? opening[i] : rest[i - opening.size()];
    };
    for (std::size_t i = 0; i < count; ++i) {
        const platform::PropertyDef* def = platform::findDeclared(properties, at(i).name);
        if (!def || def->type != at(i).type)
            return false;
        // Two items name one property only where their names match.
        for (std::size_t j = i + 1; j < count; ++j) {
            if (platform::samePropertyName(at(i).name, at(j).name))
                return false;
        }
    }
    return true;
}

} // namespace window
