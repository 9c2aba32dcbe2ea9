#include "battle/Fights.h"

#include "platform/core/Conversions.h"

#include <QString>
#include <initializer_list>
#include <optional>
#include <span>

// The steps come first, each built on those above it; the five rules close
// the file.
namespace battle {

namespace {

constexpr double kBossStrength = 10000.0;
constexpr QStringView kAttacks = u"の攻撃！";
const Piece kHeroFall[] = {kHeroName, u"はやられてしまった・・・・。"};
// Alone, the hero falls without being named.
const Piece kSoloHeroFall[] = {u"やられてしまった・・・・。"};
const Piece kBossFall[] = {kBossName, u"を倒した！"};

// The field's text read as a number and brought into the 32-bit range.
std::int32_t readHp(GameWindow& window, Field field) {
    return platform::RuntimeCvtReal64ToSInt32(platform::CDbl(window.text(field)));
}

// Replaces the field's text by the plain decimal text of the value.
void writeHp(GameWindow& window, Field field, std::int32_t hp) {
    window.setText(field, platform::Str(hp));
}

// One fresh random fraction times the multiplier, as a 32-bit integer.
std::int32_t drawRandom(GameWindow& window, double multiplier) {
    return platform::RuntimeCvtReal64ToSInt32(window.rnd() * multiplier);
}

// A character below 1 HP has fallen.
constexpr bool hasFallen(std::int32_t hp) {
    return hp < 1;
}

// How a name reaches a message. The boss fights' rules box the name in a
// variant and take its text back (Str of StringToVariant); training's rules
// append it as read. Kept apart because that is how each rule is written:
// the conversion gives the text back unchanged (ConversionsTest and the
// fuzz target fuzz_cdbl hold it to that), so both put the name in exactly
// as the field holds it.
enum class NameReading { AsRead, ThroughVariant };

QString nameText(GameWindow& window, Field field, NameReading reading) {
    if (reading == NameReading::ThroughVariant)
        return platform::Str(platform::StringToVariant(window.text(field)));
    return window.text(field);
}

// Joins the pieces, reading every name afresh as its piece is appended, and
// shows the message in one modal box; returns once the box is dismissed.
void narrate(GameWindow& window, std::span<const Piece> pieces, NameReading reading) {
    QString message;
    for (const Piece& piece : pieces) {
        if (const auto* field = std::get_if<Field>(&piece))
            message += nameText(window, *field, reading);
        else if (const auto* phrase = std::get_if<QStringView>(&piece))
            message += *phrase;
        else
            message += platform::Str(std::get<std::int32_t>(piece));
    }
    window.msgBox(message);
}

void narrate(GameWindow& window, std::initializer_list<Piece> pieces, NameReading reading) {
    narrate(window, std::span<const Piece>(pieces.begin(), pieces.size()), reading);
}

// Tells the fall and asks the application to end; the caller returns at once.
void endGame(GameWindow& window, std::span<const Piece> fallMessage) {
    narrate(window, fallMessage, NameReading::ThroughVariant);
    window.quit(0);
}

// The damage of one blow on the boss: the attacker's HP, dealt `times` over.
struct Blow {
    std::int32_t hp;
    std::int32_t times = 1;
};

// Writes bossHp less the blow into the boss's HP field (the attacker's HP
// taken `times` times, so the field agrees with the shown damage times × hp
// even when both wrap), reads it back and narrates the blow. Gives the boss's
// HP as read back while the boss stands; once it has fallen, ends the game and
// gives nothing.
[[nodiscard]] std::optional<std::int32_t> blowOnBoss(GameWindow& window, std::int32_t bossHp,
                                                     Blow blow, Field attacker,
                                                     QStringView attackPhrase) {
    std::int32_t left = bossHp;
    for (std::int32_t i = 0; i < blow.times; ++i)
        left = platform::wrappingSub(left, blow.hp);
    writeHp(window, kBossHp, left);
    const std::int32_t readBack = readHp(window, kBossHp);
    narrate(window,
            {attacker, attackPhrase, kBossName, platform::wrappingMul(blow.times, blow.hp),
             u"ダメージ！"},
            NameReading::ThroughVariant);
    if (hasFallen(readBack)) {
        endGame(window, kBossFall);
        return std::nullopt;
    }
    return readBack;
}

// The last step of every boss fight: the boss strikes the hero, whose HP was
// read as heroHp, for a fresh draw. The blow is narrated before the hero's HP
// field gets the new HP; a fallen hero ends the game with the fall message.
void bossCounterattack(GameWindow& window, std::int32_t heroHp,
                       std::span<const Piece> heroFallMessage) {
    const std::int32_t damage = drawRandom(window, kBossStrength);
    heroHp = platform::wrappingSub(heroHp, damage);
    narrate(window, {kBossName, kAttacks, kHeroName, damage, u"ダメージ！"},
            NameReading::ThroughVariant);
    writeHp(window, kHeroHp, heroHp);
    if (hasFallen(heroHp))
        endGame(window, heroFallMessage);
}

} // namespace

void runHpCheat(GameWindow& window, const HpCheat& cheat) {
    writeHp(window, kHeroHp, cheat.hp);
}

void runTraining(GameWindow& window, const TrainingAction& training) {
    narrate(window, training.message, NameReading::AsRead);
    const std::int32_t heroHp = readHp(window, kHeroHp);
    const std::int32_t gain = drawRandom(window, training.gain);
    writeHp(window, kHeroHp, platform::wrappingAdd(heroHp, gain));
}

void runSoloFight(GameWindow& window) {
    narrate(window, {kHeroName, u"「あれ？ナンパしにいく所が何でこんな所に・・・・？」"},
            NameReading::ThroughVariant);
    const std::int32_t heroHp = readHp(window, kHeroHp);
    bossCounterattack(window, heroHp, kSoloHeroFall);
}

void runJointFight(GameWindow& window, const JointFight& fight) {
    const std::int32_t bossHp = readHp(window, kBossHp);
    const std::int32_t companionHp = readHp(window, fight.companionHp);
    const auto afterCompanion =
        blowOnBoss(window, bossHp, {companionHp}, fight.companionName, fight.attackPhrase);
    if (!afterCompanion)
        return;

    const std::int32_t heroHp = readHp(window, kHeroHp);
    if (!blowOnBoss(window, *afterCompanion, {heroHp}, kHeroName, kAttacks))
        return;

    bossCounterattack(window, heroHp, kHeroFall);
}

void runCheerFight(GameWindow& window, const CheerFight& fight) {
    const std::int32_t bossHp = readHp(window, kBossHp);
    narrate(window, fight.cheer, NameReading::ThroughVariant);
    const std::int32_t heroHp = readHp(window, kHeroHp);
    if (!blowOnBoss(window, bossHp, {heroHp, fight.multiplier}, kHeroName, kAttacks))
        return;

    bossCounterattack(window, heroHp, kHeroFall);
}

} // namespace battle
