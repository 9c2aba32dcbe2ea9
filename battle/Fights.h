#pragma once
// The sequences of the battle commands. Each command is one row of data (see
// Commands.cpp) run through one of these.
#include "battle/BossSteps.h"
#include "battle/GameWindow.h"
#include "battle/Narration.h"

#include <QStringView>
#include <cstdint>
#include <vector>

namespace battle {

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

// The companion speaks, then the hero's HP grows by a draw times `gain`.
struct TrainingAction {
    std::vector<Piece> message;
    double gain;
};

// The hero meets the boss alone and does not strike.
struct SoloFight {};

Outcome runJointFight(GameWindow& window, const JointFight& fight);
Outcome runCheerFight(GameWindow& window, const CheerFight& fight);
Outcome runSoloFight(GameWindow& window);
void runTraining(GameWindow& window, const TrainingAction& training);

} // namespace battle
