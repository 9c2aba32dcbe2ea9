#pragma once
// Narration: one message joined from pieces with nothing between them, shown
// in one modal box.
#include "battle/GameWindow.h"

#include <QStringView>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <variant>

namespace battle {

// A name (the text its field holds when the piece is appended), a fixed
// phrase, or a number in plain decimal.
using Piece = std::variant<Field, QStringView, std::int32_t>;

// How a name reaches the message. Both give the text exactly as the field
// holds it; the boss fights box it in a variant first, the training actions
// append it as read.
enum class NameReading { AsRead, ThroughVariant };

// Joins the pieces, reading every name afresh, and shows the message; returns
// once the box is dismissed.
void narrate(GameWindow& window, std::span<const Piece> pieces, NameReading reading);
inline void narrate(GameWindow& window, std::initializer_list<Piece> pieces, NameReading reading) {
    narrate(window, std::span<const Piece>(pieces.begin(), pieces.size()), reading);
}

} // namespace battle
