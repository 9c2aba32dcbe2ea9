/*
 * Tables of clicks on the joint-attack buttons. A companion strikes first for a fixed amount (5000
 * for PushButton6, 4000 for 7 and 9, 3000 for 11, 2500 for 14 and 2000 for 15), taken from a
 * companion HP field. Then comes the hero's blow, equal to the hero's HP, and then the boss's
 * blow. Each step writes the boss's HP, so the rows list two boss writes before the hero's. Extra
 * tests cover a boss felled by the companion alone and a missing field.
 */
#include "Fight.h"
#include "MemoryWindow.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using battle::Field;

// The hero's blow at the opening hero HP of 30.
const QString kHeroBlow = "イシュトの攻撃！ギルディス30ダメージ！";
// Shown when the hero's HP ends at 0 or below, for example 30 − 4321 = −4291, 0 − 0 = 0, or −20 −
// 0 = −20.
const QString kHeroFalls = "イシュトはやられてしまった・・・・。";

// clang-format off
const Fight kJointFights[] = {
    // The ways one click of "VSボス" on page "1" can go, from the window as it
    // opens or as the first click left it.
    {"NobodyFalls", "PushButton6_Action", {{Field::bosshp, "10000"}, {Field::isyutohp, "30"}}, {12},
     {"ガラハドのアイスレクイエム！ギルディス5000ダメージ！", kHeroBlow, "ギルディスの攻撃！イシュト12ダメージ！"},
     {writeOf(Field::bosshp, "5000"), writeOf(Field::bosshp, "4970"), writeOf(Field::isyutohp, "18")},
     false},
    {"CounterattackFellsTheHero", "PushButton6_Action", {{Field::bosshp, "10000"}, {Field::isyutohp, "30"}}, {4321},
     {"ガラハドのアイスレクイエム！ギルディス5000ダメージ！", kHeroBlow, "ギルディスの攻撃！イシュト4321ダメージ！", kHeroFalls},
     {writeOf(Field::bosshp, "5000"), writeOf(Field::bosshp, "4970"), writeOf(Field::isyutohp, "-4291")},
     true},
    {"SecondClickCompanionFellsTheBoss", "PushButton6_Action", {{Field::bosshp, "4970"}, {Field::isyutohp, "18"}}, {},
     {"ガラハドのアイスレクイエム！ギルディス5000ダメージ！", "ギルディスを倒した！"},
     {writeOf(Field::bosshp, "-30")},
     true},
    {"HeroFellsTheBoss", "PushButton6_Action", {{Field::bosshp, "5030"}, {Field::isyutohp, "30"}}, {},
     {"ガラハドのアイスレクイエム！ギルディス5000ダメージ！", kHeroBlow, "ギルディスを倒した！"},
     {writeOf(Field::bosshp, "30"), writeOf(Field::bosshp, "0")},
     true},

    // Every page has its companion strike with its own attack and HP, which
    // the fight leaves as it was.
    {"EachPage_PushButton6", "PushButton6_Action", {}, {7},
     {"ガラハドのアイスレクイエム！ギルディス5000ダメージ！", kHeroBlow, "ギルディスの攻撃！イシュト7ダメージ！"},
     {writeOf(Field::bosshp, "5000"), writeOf(Field::bosshp, "4970"), writeOf(Field::isyutohp, "23")},
     false},
    {"EachPage_PushButton7", "PushButton7_Action", {}, {7},
     {"クレアの暗勁！ギルディス4000ダメージ！", kHeroBlow, "ギルディスの攻撃！イシュト7ダメージ！"},
     {writeOf(Field::bosshp, "6000"), writeOf(Field::bosshp, "5970"), writeOf(Field::isyutohp, "23")},
     false},
    {"EachPage_PushButton9", "PushButton9_Action", {}, {7},
     {"ザルメクの槍術！ギルディス4000ダメージ！", kHeroBlow, "ギルディスの攻撃！イシュト7ダメージ！"},
     {writeOf(Field::bosshp, "6000"), writeOf(Field::bosshp, "5970"), writeOf(Field::isyutohp, "23")},
     false},
    {"EachPage_PushButton11", "PushButton11_Action", {}, {7},
     {"ルドラの邪眼！ギルディス3000ダメージ！", kHeroBlow, "ギルディスの攻撃！イシュト7ダメージ！"},
     {writeOf(Field::bosshp, "7000"), writeOf(Field::bosshp, "6970"), writeOf(Field::isyutohp, "23")},
     false},
    {"EachPage_PushButton14", "PushButton14_Action", {}, {7},
     {"アドンのマッスルビーム！ギルディス2500ダメージ！", kHeroBlow, "ギルディスの攻撃！イシュト7ダメージ！"},
     {writeOf(Field::bosshp, "7500"), writeOf(Field::bosshp, "7470"), writeOf(Field::isyutohp, "23")},
     false},
    {"EachPage_PushButton15", "PushButton15_Action", {}, {7},
     {"ボインさんの乳ビーム！ギルディス2000ダメージ！", kHeroBlow, "ギルディスの攻撃！イシュト7ダメージ！"},
     {writeOf(Field::bosshp, "8000"), writeOf(Field::bosshp, "7970"), writeOf(Field::isyutohp, "23")},
     false},

    // Texts the player may leave in the fields.
    {"NegativeDamageRaisesTheBossAndShowsItsMinusSign", "PushButton11_Action",
     {{Field::garahadhp4, "-500"}, {Field::isyutohp, "-20"}}, {0},
     {"ルドラの邪眼！ギルディス-500ダメージ！", "イシュトの攻撃！ギルディス-20ダメージ！", "ギルディスの攻撃！イシュト0ダメージ！", kHeroFalls},
     {writeOf(Field::bosshp, "10500"), writeOf(Field::bosshp, "10520"), writeOf(Field::isyutohp, "-20")},
     true},
    // With no HP the hero falls to any draw, even 0.
    {"ZeroDamageStillWritesTheBossHpAsPlainDecimal", "PushButton14_Action",
     {{Field::bosshp, " 1e4 "}, {Field::garahadhp5, "0"}, {Field::isyutohp, "0"}}, {0},
     {"アドンのマッスルビーム！ギルディス0ダメージ！", "イシュトの攻撃！ギルディス0ダメージ！", "ギルディスの攻撃！イシュト0ダメージ！", kHeroFalls},
     {writeOf(Field::bosshp, "10000"), writeOf(Field::bosshp, "10000"), writeOf(Field::isyutohp, "0")},
     true},
    {"ABossHpWrappingPastTheMostNegativeValueStands", "PushButton15_Action",
     {{Field::bosshp, "-2147483648"}, {Field::garahadhp6, "1"}, {Field::isyutohp, "1"}}, {0},
     {"ボインさんの乳ビーム！ギルディス1ダメージ！", "イシュトの攻撃！ギルディス1ダメージ！", "ギルディスの攻撃！イシュト0ダメージ！"},
     {writeOf(Field::bosshp, "2147483647"), writeOf(Field::bosshp, "2147483646"), writeOf(Field::isyutohp, "1")},
     false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(JointFight, FightPath, ::testing::ValuesIn(kJointFights),
                         [](const auto& info) { return std::string(info.param.name); });

// The companion's write of 5000 comes before any message, and the hero's HP is read only after the
// companion's message. TextField2 is read for the companion's line and TextField1 for the hero's.
const FightLog kJointFightLog = {
    "CompanionThenHeroThenBoss",
    "PushButton6_Action",
    12,
    {
        readOf(Field::bosshp),
        readOf(Field::garahadhp),
        writeOf(Field::bosshp, "5000"),
        readOf(Field::bosshp),
        readOf(Field::TextField2),
        readOf(Field::TextField3),
        messageOf("ガラハドのアイスレクイエム！ギルディス5000ダメージ！"),
        readOf(Field::isyutohp),
        writeOf(Field::bosshp, "4970"),
        readOf(Field::bosshp),
        readOf(Field::TextField1),
        readOf(Field::TextField3),
        messageOf("イシュトの攻撃！ギルディス30ダメージ！"),
        drawOp(),
        readOf(Field::TextField3),
        readOf(Field::TextField1),
        messageOf("ギルディスの攻撃！イシュト12ダメージ！"),
        writeOf(Field::isyutohp, "18"),
    },
};

INSTANTIATE_TEST_SUITE_P(JointFight, FightOrder, ::testing::Values(kJointFightLog),
                         [](const auto& info) { return std::string(info.param.name); });

// With the boss at 0 and the companion's HP at 0, the companion's 0 damage leaves the boss at 0,
// which counts as fallen.
TEST(JointFight, WhenTheCompanionFellsTheBossTheHeroIsNeitherReadNorStruck) {
    MemoryWindow window;
    window.put(Field::bosshp, "0");
    window.put(Field::garahadhp1, "0");

    runHandler(window, "PushButton7_Action");

    EXPECT_EQ(window.messages(),
              (QStringList{"クレアの暗勁！ギルディス0ダメージ！", "ギルディスを倒した！"}));
    // Neither the hero's name field nor its HP is read anywhere in the log: the fight ends at the
    // boss's fall.
    for (const auto& operation : window.log()) {
        EXPECT_NE(operation, readOf(Field::TextField1));
        EXPECT_NE(operation, readOf(Field::isyutohp));
    }
    EXPECT_EQ(window.shown(Field::isyutohp), "30");
    EXPECT_EQ(window.quitCodes(), std::vector<int>{0});
}

// TextField2 is read only after the boss's HP is written, so the error leaves 5000 in place.
TEST(JointFight, AMissingFieldStopsTheFightAndKeepsWhatWasWritten) {
    MemoryWindow window;
    window.remove(Field::TextField2);

    EXPECT_THROW(runHandler(window, "PushButton6_Action"), platform::NilObjectException);

    // The write stands, but no message was shown and no draw was taken before the throw.
    EXPECT_EQ(window.shown(Field::bosshp), "5000");
    EXPECT_TRUE(window.messages().isEmpty());
    EXPECT_EQ(window.count(MemoryWindow::Kind::Draw), 0);
}

} // namespace
