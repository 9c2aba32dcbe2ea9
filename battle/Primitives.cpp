/*
 * Converts between HP field texts and 32-bit integers and scales random fractions. Reading and
 * drawing both go through the runtime's double-to-int conversion.
 */
#include "battle/Primitives.h"

#include "platform/core/Conversions.h"

namespace battle {

std::int32_t readHp(GameWindow& window, Field field) {
    return platform::RuntimeCvtReal64ToSInt32(platform::CDbl(window.text(field)));
}

void writeHp(GameWindow& window, Field field, std::int32_t hp) {
    window.setText(field, platform::Str(hp));
}

std::int32_t drawRandom(GameWindow& window, double multiplier) {
    return platform::RuntimeCvtReal64ToSInt32(window.rnd() * multiplier);
}

} // namespace battle
