/*
 * Tables of clicks on the cheer buttons PushButton18, 19, 23 and 24, where a cheer message comes
 * before the hero's blow. The blow is a multiple of the hero's HP: three times for 18 and 19 (30
 * becomes 90), and twice for 23 and 24 (30 becomes 60). The boss then strikes back unless it has
 * fallen. The rows run through the shared FightPath and FightOrder checks in Fight.cpp. A separate
 * test traces damage and boss HP that wrap past the 32-bit range.
 */
#include "Fight.h"
#include "MemoryWindow.h"

#include <gtest/gtest.h>

namespace {

using battle::Field;

// The boss's blow for a draw of 12 against the opening hero HP of 30, which leaves the 18 that the
// rows write.
const QString kBossStrikes12 = "ギルディスの攻撃！イシュト12ダメージ！";

// clang-format off
const Fight kCheerFights[] = {
    // Every page cheers, then the hero strikes for its multiple of the hero's HP.
    {"EachPage_PushButton18", "PushButton18_Action", {}, {12},
     {"鬼作は秘蔵の盗撮写真を見せた！イシュトはやる気がもっさり出た！", "イシュトの攻撃！ギルディス90ダメージ！", kBossStrikes12},
     {writeOf(Field::bosshp, "9910"), writeOf(Field::isyutohp, "18")},
     false},
    {"EachPage_PushButton19", "PushButton19_Action", {}, {12},
     {"リリスはイシュトにエロエロポーズをとった！イシュトはやる気が3倍でた！", "イシュトの攻撃！ギルディス90ダメージ！", kBossStrikes12},
     {writeOf(Field::bosshp, "9910"), writeOf(Field::isyutohp, "18")},
     false},
    {"EachPage_PushButton23", "PushButton23_Action", {}, {12},
     {"キハチロー「兄やん！ガンバリー！」イシュトは攻撃力がアップした！", "イシュトの攻撃！ギルディス60ダメージ！", kBossStrikes12},
     {writeOf(Field::bosshp, "9940"), writeOf(Field::isyutohp, "18")},
     false},
    {"EachPage_PushButton24", "PushButton24_Action", {}, {12},
     {"サキ「イシュトー！頑張らないとすりつぶすわよ！」イシュトはやる気が2倍でた！", "イシュトの攻撃！ギルディス60ダメージ！", kBossStrikes12},
     {writeOf(Field::bosshp, "9940"), writeOf(Field::isyutohp, "18")},
     false},

    {"ANegativeHeroHpOnPage9DoesNegativeDoubleDamage", "PushButton23_Action",
     {{Field::isyutohp, "-5"}}, {3},
     {"キハチロー「兄やん！ガンバリー！」イシュトは攻撃力がアップした！", "イシュトの攻撃！ギルディス-10ダメージ！", "ギルディスの攻撃！イシュト3ダメージ！", "イシュトはやられてしまった・・・・。"},
     {writeOf(Field::bosshp, "10010"), writeOf(Field::isyutohp, "-8")},
     true},
    {"TheBossFallsWhenTheMultipliedBlowReachesItsHp", "PushButton18_Action",
     {{Field::bosshp, "90"}}, {},
     {"鬼作は秘蔵の盗撮写真を見せた！イシュトはやる気がもっさり出た！", "イシュトの攻撃！ギルディス90ダメージ！", "ギルディスを倒した！"},
     {writeOf(Field::bosshp, "0")},
     true},
    {"AHeroWithNoHpDoesNoDamageAndFallsToTheCounterattack", "PushButton24_Action",
     {{Field::isyutohp, "0"}}, {0},
     {"サキ「イシュトー！頑張らないとすりつぶすわよ！」イシュトはやる気が2倍でた！", "イシュトの攻撃！ギルディス0ダメージ！", "ギルディスの攻撃！イシュト0ダメージ！", "イシュトはやられてしまった・・・・。"},
     {writeOf(Field::bosshp, "10000"), writeOf(Field::isyutohp, "0")},
     true},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(CheerFight, FightPath, ::testing::ValuesIn(kCheerFights),
                         [](const auto& info) { return std::string(info.param.name); });

// The read of isyutohp comes after the cheer message, so a handler that reads the hero's HP
// earlier fails here. A single boss write of 9940 covers both 30-point steps of the doubled blow;
// no separate write is logged for each step.
const FightLog kCheerFightLog = {
    "ReadsTheHeroHpOnlyAfterTheCheer",
    "PushButton23_Action",
    12,
    {
        readOf(Field::bosshp),
        readOf(Field::TextField12),
        readOf(Field::TextField1),
        messageOf("キハチロー「兄やん！ガンバリー！」イシュトは攻撃力がアップした！"),
        readOf(Field::isyutohp),
        writeOf(Field::bosshp, "9940"),
        readOf(Field::bosshp),
        readOf(Field::TextField1),
        readOf(Field::TextField3),
        messageOf("イシュトの攻撃！ギルディス60ダメージ！"),
        drawOp(),
        readOf(Field::TextField3),
        readOf(Field::TextField1),
        messageOf("ギルディスの攻撃！イシュト12ダメージ！"),
        writeOf(Field::isyutohp, "18"),
    },
};

INSTANTIATE_TEST_SUITE_P(CheerFight, FightOrder, ::testing::Values(kCheerFightLog),
                         [](const auto& info) { return std::string(info.param.name); });

// The boss's HP is written as b − h − h (− h) and the damage shown is k × h;
// both wrap, and the field always holds b less exactly the shown damage.
struct WrapCase {
    std::string_view handler; // the push button handler's name
    QString bossHp;
    QString heroHp;
    QString shownDamage;
    QString bossHpAfter;
    bool bossFalls;
};

// In every case 10000 − (−1294967296) wraps the same way as the shown damage, so the test compares
// the written HP against (b − d) reduced to 32 bits.
TEST(CheerFight, AWrappedDamageIsShownAndTakenFromTheBossExactly) {
    // Third row: 2147483647 + 1294967296 = 3442450943, and minus 2^32 that is −852516353, which is
    // below 1, so the boss falls.
    const WrapCase cases[] = {
        // 3 × 1000000000 = 3000000000, past the 32-bit range.
        {"PushButton18_Action", "10000", "1000000000", "-1294967296", "1294977296", false},
        // 2 × 2000000000 = 4000000000.
        {"PushButton24_Action", "10000", "2000000000", "-294967296", "294977296", false},
        // The boss's HP wraps too, below 1: the boss falls.
        {"PushButton19_Action", "2147483647", "1000000000", "-1294967296", "-852516353", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroHp.toStdString() + " vs " + c.bossHp.toStdString());
        MemoryWindow window;
        window.put(Field::bosshp, c.bossHp);
        window.put(Field::isyutohp, c.heroHp);
        // A fallen boss never draws, so a scripted draw would be left unused; only the surviving
        // cases script a blow of 1.
        if (!c.bossFalls)
            window.scriptDraws({bossDraw(1)});

        runHandler(window, c.handler);

        // Three messages: the cheer, the hero's blow, and then either the boss's blow or its fall.
        ASSERT_GE(window.messages().size(), 3);
        EXPECT_EQ(window.messages()[1],
                  "イシュトの攻撃！ギルディス" + c.shownDamage + "ダメージ！");
        EXPECT_EQ(window.shown(Field::bosshp), c.bossHpAfter);
        // The values are widened to 64 bits so that b − d is exact before the casts fold it into
        // the signed 32-bit range.
        const std::int64_t b = c.bossHp.toLongLong();
        const std::int64_t d = c.shownDamage.toLongLong();
        EXPECT_EQ(static_cast<std::int32_t>(static_cast<std::uint32_t>(b - d)),
                  c.bossHpAfter.toInt());
        if (c.bossFalls) {
            EXPECT_EQ(window.messages()[2], "ギルディスを倒した！");
            EXPECT_EQ(window.quitCodes(), std::vector<int>{0});
            // The boss fell before striking, so the hero's field still holds the text the test put
            // there.
            EXPECT_EQ(window.shown(Field::isyutohp), c.heroHp);
        } else {
            EXPECT_TRUE(window.quitCodes().empty());
        }
    }
}

} // namespace
