#include "battle/Fights.h"

#include "battle/Primitives.h"
#include "platform/core/Conversions.h"

namespace battle {

namespace {

constexpr QStringView kAttacks = u"の攻撃！";
const Piece kHeroFall[] = {kHeroName, u"はやられてしまった・・・・。"};
// Alone, the hero falls without being named.
const Piece kSoloHeroFall[] = {u"やられてしまった・・・・。"};

} // namespace

Outcome runJointFight(GameWindow& window, const JointFight& fight) {
    const std::int32_t bossHp = readHp(window, kBossHp);
    const std::int32_t companionHp = readHp(window, fight.companionHp);
    const auto afterCompanion =
        blowOnBoss(window, bossHp, {companionHp}, fight.companionName, fight.attackPhrase);
    if (!afterCompanion)
        return Outcome::GameOver;

    const std::int32_t heroHp = readHp(window, kHeroHp);
    if (!blowOnBoss(window, *afterCompanion, {heroHp}, kHeroName, kAttacks))
        return Outcome::GameOver;

    return bossCounterattack(window, heroHp, kHeroFall);
}

Outcome runCheerFight(GameWindow& window, const CheerFight& fight) {
    const std::int32_t bossHp = readHp(window, kBossHp);
    narrate(window, fight.cheer, NameReading::ThroughVariant);
    const std::int32_t heroHp = readHp(window, kHeroHp);
    if (!blowOnBoss(window, bossHp, {heroHp, fight.multiplier}, kHeroName, kAttacks))
        return Outcome::GameOver;

    return bossCounterattack(window, heroHp, kHeroFall);
}

Outcome runSoloFight(GameWindow& window) {
    narrate(window, {kHeroName, u"「あれ？ナンパしにいく所が何でこんな所に・・・・？」"},
            NameReading::ThroughVariant);
    const std::int32_t heroHp = readHp(window, kHeroHp);
    return bossCounterattack(window, heroHp, kSoloHeroFall);
}

void runTraining(GameWindow& window, const TrainingAction& training) {
    narrate(window, training.message, NameReading::AsRead);
    const std::int32_t heroHp = readHp(window, kHeroHp);
    const std::int32_t gain = drawRandom(window, training.gain);
    writeHp(window, kHeroHp, platform::wrappingAdd(heroHp, gain));
}

} // namespace battle
