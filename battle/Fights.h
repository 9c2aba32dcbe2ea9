#pragma once
// The rules the push buttons run: the HP cheat, training and the three kinds
// of boss fight. Each command is one row of data (see Commands.cpp) run
// through one of the sequences below; Fights.cpp holds every step they take.
#include "battle/GameWindow.h"

#include <QStringView>
#include <cstdint>
#include <variant>
#include <vector>

namespace battle {

// One piece of a narration message: a name (the text its field holds when the
// piece is appended), a fixed phrase, or a number in plain decimal. The
// pieces are joined with nothing between them.
using Piece = std::variant<Field, QStringView, std::int32_t>;

// "オートズル": the hero's HP becomes `hp`.
struct HpCheat {
    std::int32_t hp;
};

// The companion speaks, then the hero's HP grows by a draw times `gain`.
struct TrainingAction {
    std::vector<Piece> message;
    double gain;
};

// The hero meets the boss alone and does not strike.
struct SoloFight {};

// Companion and hero strike the boss in turn; then the boss strikes back.
struct JointFight {
    Field companionName;
    Field companionHp; // the companion's damage; never written
    QStringView attackPhrase;
};

// The companion cheers the hero, whose blow then does `multiplier` times
// the hero's HP; then the boss strikes back.
struct CheerFight {
    std::vector<Piece> cheer;
    std::int32_t multiplier;
};

// Each runs its rule on the window. A boss fight in which someone falls ends
// the game (its message, then quit(0)) and returns at once: after the quit
// request nothing more is read, written, shown or drawn.
void runHpCheat(GameWindow& window, const HpCheat& cheat);
void runTraining(GameWindow& window, const TrainingAction& training);
void runSoloFight(GameWindow& window);
void runJointFight(GameWindow& window, const JointFight& fight);
void runCheerFight(GameWindow& window, const CheerFight& fight);

} // namespace battle
