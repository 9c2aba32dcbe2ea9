#pragma once
// The steps that every boss fight is made of. Each ends the game itself when
// someone falls (message, quit(0)) and then says so, so that the caller
// returns at once and nothing more is read, written, shown or drawn.
#include "battle/GameWindow.h"
#include "battle/Narration.h"

#include <QStringView>
#include <cstdint>
#include <optional>
#include <span>

namespace battle {

enum class Outcome { GameGoesOn, GameOver };

// The damage of one blow on the boss: the attacker's HP, dealt `times` over.
struct Blow {
    std::int32_t hp;
    std::int32_t times = 1;
};

// Writes the boss's HP b less the blow into bosshp (hp subtracted `times`
// times, so it agrees with the shown damage times × hp even when wrapping),
// reads it back, narrates the blow, then runs the boss fall check. Gives the
// boss's HP as read back while the boss stands, nothing once the game is over.
[[nodiscard]] std::optional<std::int32_t> blowOnBoss(GameWindow& window, std::int32_t bossHp,
                                                     Blow blow, Field attacker,
                                                     QStringView attackPhrase);

// Ends the game with the boss's fall when b has fallen.
[[nodiscard]] Outcome bossFallCheck(GameWindow& window, std::int32_t bossHp);

// The boss strikes the hero of HP h for a fresh draw: the blow is narrated
// before isyutohp gets the new HP, then the hero fall check runs with the
// given fall message.
[[nodiscard]] Outcome bossCounterattack(GameWindow& window, std::int32_t heroHp,
                                        std::span<const Piece> heroFallMessage);

// Ends the game with the fall message when h has fallen.
[[nodiscard]] Outcome heroFallCheck(GameWindow& window, std::int32_t heroHp,
                                    std::span<const Piece> fallMessage);

} // namespace battle
