/*
 * Carries out the boss-fight steps on the window. blowOnBoss subtracts a blow, narrates it and
 * hands off to bossFallCheck. bossCounterattack draws the boss's damage and hands off to
 * heroFallCheck. Either fall check ends the game through endGame, which narrates the fall, asks
 * the window to quit with code 0 and returns GameOver, so every caller stops at once.
 */
#include "battle/BossSteps.h"

#include "battle/Primitives.h"
#include "platform/core/Conversions.h"

namespace battle {

namespace {

// The boss's damage is a random fraction times this, so a fraction of 0.5 deals 5000.
constexpr double kBossStrength = 10000.0;

Outcome endGame(GameWindow& window, std::span<const Piece> message) {
    narrate(window, message, NameReading::ThroughVariant);
    window.quit(0);
    return Outcome::GameOver;
}

} // namespace

std::optional<std::int32_t> blowOnBoss(GameWindow& window, std::int32_t bossHp, Blow blow,
                                       Field attacker, QStringView attackPhrase) {
    std::int32_t left = bossHp;
    for (std::int32_t i = 0; i < blow.times; ++i)
        left = platform::wrappingSub(left, blow.hp);
    writeHp(window, kBossHp, left);
    bossHp = readHp(window, kBossHp);
    narrate(window,
            {attacker, attackPhrase, kBossName, platform::wrappingMul(blow.times, blow.hp),
             u"ダメージ！"},
            NameReading::ThroughVariant);
    if (bossFallCheck(window, bossHp) == Outcome::GameOver)
        return std::nullopt;
    return bossHp;
}

Outcome bossFallCheck(GameWindow& window, std::int32_t bossHp) {
    if (!hasFallen(bossHp))
        return Outcome::GameGoesOn;
    const Piece bossFall[] = {kBossName, u"を倒した！"};
    return endGame(window, bossFall);
}

Outcome bossCounterattack(GameWindow& window, std::int32_t heroHp,
                          std::span<const Piece> heroFallMessage) {
    const std::int32_t damage = drawRandom(window, kBossStrength);
    heroHp = platform::wrappingSub(heroHp, damage);
    narrate(window, {kBossName, u"の攻撃！", kHeroName, damage, u"ダメージ！"},
            NameReading::ThroughVariant);
    // The blow is narrated before it is written, so the message box shows while the field still
    // holds the old HP.
    writeHp(window, kHeroHp, heroHp);
    return heroFallCheck(window, heroHp, heroFallMessage);
}

Outcome heroFallCheck(GameWindow& window, std::int32_t heroHp, std::span<const Piece> fallMessage) {
    if (!hasFallen(heroHp))
        return Outcome::GameGoesOn;
    return endGame(window, fallMessage);
}

} // namespace battle
