#pragma once
// What the battle commands need of the window they act on, and nothing more:
// the text of the twenty game-state fields, a modal message, a random
// fraction and a quit request. The real window implements it over its
// controls; a plain in-memory window can implement it too, so the rules run
// without any widget.
#include <QString>
#include <array>
#include <cstddef>
#include <string_view>

namespace battle {

// The game-state fields, named as the window's controls are.
enum class Field {
    TextField1, // hero's name
    isyutohp,   // hero's HP
    TextField3, // boss's name
    bosshp,     // boss's HP
    TextField2, // companion 1: name, HP
    garahadhp,
    TextField5, // companion 2
    garahadhp1,
    TextField6, // companion 3
    garahadhp3,
    TextField7, // companion 4
    garahadhp4,
    TextField8, // companion 5
    garahadhp5,
    TextField9, // companion 6
    garahadhp6,
    TextField10, // companions 7 to 10: names only
    TextField11,
    TextField12,
    TextField13,
};

// The roles the rules name most, for a reader of the rules.
inline constexpr Field kHeroName = Field::TextField1;
inline constexpr Field kHeroHp = Field::isyutohp;
inline constexpr Field kBossName = Field::TextField3;
inline constexpr Field kBossHp = Field::bosshp;

// The name of the window control that holds each field, in Field order. The
// window, its tests and the benchmarks find the fields by these names only.
struct FieldControl {
    Field field;
    std::string_view control;
};
inline constexpr std::array<FieldControl, 20> kFieldControls = {{
    {Field::TextField1, "TextField1"},   {Field::isyutohp, "isyutohp"},
    {Field::TextField3, "TextField3"},   {Field::bosshp, "bosshp"},
    {Field::TextField2, "TextField2"},   {Field::garahadhp, "garahadhp"},
    {Field::TextField5, "TextField5"},   {Field::garahadhp1, "garahadhp1"},
    {Field::TextField6, "TextField6"},   {Field::garahadhp3, "garahadhp3"},
    {Field::TextField7, "TextField7"},   {Field::garahadhp4, "garahadhp4"},
    {Field::TextField8, "TextField8"},   {Field::garahadhp5, "garahadhp5"},
    {Field::TextField9, "TextField9"},   {Field::garahadhp6, "garahadhp6"},
    {Field::TextField10, "TextField10"}, {Field::TextField11, "TextField11"},
    {Field::TextField12, "TextField12"}, {Field::TextField13, "TextField13"},
}};
inline constexpr std::size_t kFieldCount = kFieldControls.size();

// A field's control name is found by the field's number, so every field has
// exactly its own row, in order, and no two rows share a control.
constexpr bool fieldControlsInOrder() {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (kFieldControls[i].field != static_cast<Field>(i) || kFieldControls[i].control.empty())
            return false;
        for (std::size_t j = i + 1; j < kFieldCount; ++j)
            if (kFieldControls[i].control == kFieldControls[j].control)
                return false;
    }
    return true;
}
static_assert(fieldControlsInOrder(), "kFieldControls: one row per Field, in Field order");
static_assert(static_cast<std::size_t>(Field::TextField13) + 1 == kFieldCount,
              "kFieldControls: a row for every Field");

// The name of the control that holds the field.
constexpr std::string_view controlName(Field field) {
    return kFieldControls.at(static_cast<std::size_t>(field)).control;
}

class GameWindow {
public:
    virtual ~GameWindow() = default;

    // The text the field shows now. Throws platform::NilObjectException when
    // the window has no such field.
    virtual QString text(Field field) = 0;
    // From now on the field shows exactly this text. Throws as text() does.
    virtual void setText(Field field, const QString& text) = 0;
    // Shows the text in a modal message box; returns once it is dismissed.
    virtual void msgBox(const QString& text) = 0;
    // One random fraction in [0, 1).
    virtual double rnd() = 0;
    // Asks the application to end with this exit code once the running
    // command has returned; the call itself returns.
    virtual void quit(int exitCode) = 0;
};

} // namespace battle
