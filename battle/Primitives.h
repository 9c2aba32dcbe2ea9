#pragma once
// What every battle command does with HP values and random draws.
#include "battle/GameWindow.h"

#include <cstdint>

namespace battle {

// The field's text read as a number and brought into the 32-bit range.
std::int32_t readHp(GameWindow& window, Field field);
// Replaces the field's text by the plain decimal text of the value.
void writeHp(GameWindow& window, Field field, std::int32_t hp);
// One fresh random fraction times the multiplier, as a 32-bit integer.
std::int32_t drawRandom(GameWindow& window, double multiplier);
// A character below 1 HP has fallen.
constexpr bool hasFallen(std::int32_t hp) {
    return hp < 1;
}

} // namespace battle
