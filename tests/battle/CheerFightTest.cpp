#include "MemoryWindow.h"

#include <gtest/gtest.h>

namespace {

using battle::Field;

constexpr double kBossStrength = 10000.0;

struct CheerRow {
    std::string_view handler; // the push button handler's name
    QString cheer;
    QString heroBlow; // with the default hero HP of 30
    QString bossHpAfter;
};

TEST(CheerFight, EveryPageCheersThenTheHeroStrikesForItsMultipleOfTheHeroHp) {
    const CheerRow rows[] = {
        {"PushButton18_Action", "鬼作は秘蔵の盗撮写真を見せた！イシュトはやる気がもっさり出た！",
         "イシュトの攻撃！ギルディス90ダメージ！", "9910"},
        {"PushButton19_Action",
         "リリスはイシュトにエロエロポーズをとった！イシュトはやる気が3倍でた！",
         "イシュトの攻撃！ギルディス90ダメージ！", "9910"},
        {"PushButton23_Action", "キハチロー「兄やん！ガンバリー！」イシュトは攻撃力がアップした！",
         "イシュトの攻撃！ギルディス60ダメージ！", "9940"},
        {"PushButton24_Action",
         "サキ「イシュトー！頑張らないとすりつぶすわよ！」イシュトはやる気が2倍でた！",
         "イシュトの攻撃！ギルディス60ダメージ！", "9940"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.cheer.toStdString());
        MemoryWindow window;
        window.scriptDraws({fractionFor(12, kBossStrength)});

        runHandler(window, row.handler);

        EXPECT_EQ(window.messages(),
                  (QStringList{row.cheer, row.heroBlow, "ギルディスの攻撃！イシュト12ダメージ！"}));
        EXPECT_EQ(window.shown(Field::bosshp), row.bossHpAfter);
        EXPECT_EQ(window.shown(Field::isyutohp), "18");
        EXPECT_TRUE(window.quitCodes().empty());
    }
}

TEST(CheerFight, ReadsTheHeroHpOnlyAfterTheCheer) {
    MemoryWindow window;
    window.scriptDraws({fractionFor(12, kBossStrength)});

    runHandler(window, "PushButton23_Action");

    const std::vector<MemoryWindow::Operation> expected = {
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
    };
    EXPECT_EQ(window.log(), expected);
}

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

TEST(CheerFight, AWrappedDamageIsShownAndTakenFromTheBossExactly) {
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
        if (!c.bossFalls)
            window.scriptDraws({fractionFor(1, kBossStrength)});

        runHandler(window, c.handler);

        ASSERT_GE(window.messages().size(), 3);
        EXPECT_EQ(window.messages()[1],
                  "イシュトの攻撃！ギルディス" + c.shownDamage + "ダメージ！");
        EXPECT_EQ(window.shown(Field::bosshp), c.bossHpAfter);
        const std::int64_t b = c.bossHp.toLongLong();
        const std::int64_t d = c.shownDamage.toLongLong();
        EXPECT_EQ(static_cast<std::int32_t>(static_cast<std::uint32_t>(b - d)),
                  c.bossHpAfter.toInt());
        if (c.bossFalls) {
            EXPECT_EQ(window.messages()[2], "ギルディスを倒した！");
            EXPECT_EQ(window.quitCodes(), std::vector<int>{0});
            EXPECT_EQ(window.shown(Field::isyutohp), c.heroHp);
        } else {
            EXPECT_TRUE(window.quitCodes().empty());
        }
    }
}

TEST(CheerFight, ANegativeHeroHpOnPage9DoesNegativeDoubleDamage) {
    MemoryWindow window;
    window.put(Field::isyutohp, "-5");
    window.scriptDraws({fractionFor(3, kBossStrength)});

    runHandler(window, "PushButton23_Action");

    EXPECT_EQ(window.messages(),
              (QStringList{"キハチロー「兄やん！ガンバリー！」イシュトは攻撃力がアップした！",
                           "イシュトの攻撃！ギルディス-10ダメージ！",
                           "ギルディスの攻撃！イシュト3ダメージ！",
                           "イシュトはやられてしまった・・・・。"}));
    EXPECT_EQ(window.shown(Field::bosshp), "10010");
    EXPECT_EQ(window.shown(Field::isyutohp), "-8");
    EXPECT_EQ(window.quitCodes(), std::vector<int>{0});
}

TEST(CheerFight, TheBossFallsWhenTheMultipliedBlowReachesItsHp) {
    MemoryWindow window;
    window.put(Field::bosshp, "90");

    runHandler(window, "PushButton18_Action");

    EXPECT_EQ(window.messages(),
              (QStringList{"鬼作は秘蔵の盗撮写真を見せた！イシュトはやる気がもっさり出た！",
                           "イシュトの攻撃！ギルディス90ダメージ！", "ギルディスを倒した！"}));
    EXPECT_EQ(window.shown(Field::bosshp), "0");
    EXPECT_EQ(window.shown(Field::isyutohp), "30");
    EXPECT_EQ(window.quitCodes(), std::vector<int>{0});
    EXPECT_EQ(window.log().back(), quitOp());
}

TEST(CheerFight, AHeroWithNoHpDoesNoDamageAndFallsToTheCounterattack) {
    MemoryWindow window;
    window.put(Field::isyutohp, "0");
    window.scriptDraws({fractionFor(0, kBossStrength)});

    runHandler(window, "PushButton24_Action");

    EXPECT_EQ(window.shown(Field::bosshp), "10000");
    EXPECT_EQ(window.messages().size(), 4);
    EXPECT_EQ(window.messages().back(), "イシュトはやられてしまった・・・・。");
    EXPECT_EQ(window.quitCodes(), std::vector<int>{0});
}

} // namespace
