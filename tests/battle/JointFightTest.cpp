#include "MemoryWindow.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

namespace {

using battle::Field;

constexpr double kBossStrength = 10000.0;

// The four ways one click of "VSボス" on page "1" can go, from the window as
// it opens or as the first click left it.
struct Path {
    const char* name;
    QString bossHp;
    QString heroHp;
    std::vector<int> draws;
    QStringList messages;
    QString bossHpAfter;
    QString heroHpAfter;
    bool quits;
};

void PrintTo(const Path& path, std::ostream* os) {
    *os << path.name;
}

class JointFightPath : public ::testing::TestWithParam<Path> {};

TEST_P(JointFightPath, ShowsItsMessagesWritesItsFieldsAndQuitsOnlyOnAFall) {
    const Path& path = GetParam();
    MemoryWindow window;
    window.put(Field::bosshp, path.bossHp);
    window.put(Field::isyutohp, path.heroHp);
    for (int draw : path.draws)
        window.scriptDraws({fractionFor(draw, kBossStrength)});

    runHandler(window, "PushButton6_Action");

    EXPECT_EQ(window.messages(), path.messages);
    EXPECT_EQ(window.shown(Field::bosshp), path.bossHpAfter);
    EXPECT_EQ(window.shown(Field::isyutohp), path.heroHpAfter);
    EXPECT_EQ(window.shown(Field::garahadhp), "5000");
    EXPECT_EQ(window.drawsLeft(), 0u);
    if (path.quits) {
        EXPECT_EQ(window.quitCodes(), std::vector<int>{0});
        EXPECT_EQ(window.log().back(), quitOp());
    } else {
        EXPECT_TRUE(window.quitCodes().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    FromTheOpeningWindow, JointFightPath,
    ::testing::Values(
        Path{"NobodyFalls",
             "10000",
             "30",
             {12},
             {"ガラハドのアイスレクイエム！ギルディス5000ダメージ！",
              "イシュトの攻撃！ギルディス30ダメージ！", "ギルディスの攻撃！イシュト12ダメージ！"},
             "4970",
             "18",
             false},
        Path{"CounterattackFellsTheHero",
             "10000",
             "30",
             {4321},
             {"ガラハドのアイスレクイエム！ギルディス5000ダメージ！",
              "イシュトの攻撃！ギルディス30ダメージ！", "ギルディスの攻撃！イシュト4321ダメージ！",
              "イシュトはやられてしまった・・・・。"},
             "4970",
             "-4291",
             true},
        Path{"SecondClickCompanionFellsTheBoss",
             "4970",
             "18",
             {},
             {"ガラハドのアイスレクイエム！ギルディス5000ダメージ！", "ギルディスを倒した！"},
             "-30",
             "18",
             true},
        Path{"HeroFellsTheBoss",
             "5030",
             "30",
             {},
             {"ガラハドのアイスレクイエム！ギルディス5000ダメージ！",
              "イシュトの攻撃！ギルディス30ダメージ！", "ギルディスを倒した！"},
             "0",
             "30",
             true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JointFight, ReachesTheFieldsInTheOrderOfTheFight) {
    MemoryWindow window;
    window.scriptDraws({fractionFor(12, kBossStrength)});

    runHandler(window, "PushButton6_Action");

    const std::vector<MemoryWindow::Operation> expected = {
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
    };
    EXPECT_EQ(window.log(), expected);
}

struct JointRow {
    std::string_view handler; // the push button handler's name
    Field companionHp;
    QString companionMessage;
    QString bossHpAfter;
};

TEST(JointFight, EveryPageHasItsCompanionStrikeWithItsOwnAttackAndHp) {
    const JointRow rows[] = {
        {"PushButton6_Action", Field::garahadhp,
         "ガラハドのアイスレクイエム！ギルディス5000ダメージ！", "4970"},
        {"PushButton7_Action", Field::garahadhp1, "クレアの暗勁！ギルディス4000ダメージ！", "5970"},
        {"PushButton9_Action", Field::garahadhp3, "ザルメクの槍術！ギルディス4000ダメージ！",
         "5970"},
        {"PushButton11_Action", Field::garahadhp4, "ルドラの邪眼！ギルディス3000ダメージ！",
         "6970"},
        {"PushButton14_Action", Field::garahadhp5,
         "アドンのマッスルビーム！ギルディス2500ダメージ！", "7470"},
        {"PushButton15_Action", Field::garahadhp6, "ボインさんの乳ビーム！ギルディス2000ダメージ！",
         "7970"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.companionMessage.toStdString());
        MemoryWindow window;
        const QString companionHp = window.shown(row.companionHp);
        window.scriptDraws({fractionFor(7, kBossStrength)});

        runHandler(window, row.handler);

        EXPECT_EQ(window.messages(),
                  (QStringList{row.companionMessage, "イシュトの攻撃！ギルディス30ダメージ！",
                               "ギルディスの攻撃！イシュト7ダメージ！"}));
        EXPECT_EQ(window.shown(Field::bosshp), row.bossHpAfter);
        EXPECT_EQ(window.shown(Field::isyutohp), "23");
        EXPECT_EQ(window.shown(row.companionHp), companionHp);
        EXPECT_TRUE(window.quitCodes().empty());
    }
}

TEST(JointFight, WhenTheCompanionFellsTheBossTheHeroIsNeitherReadNorStruck) {
    MemoryWindow window;
    window.put(Field::bosshp, "0");
    window.put(Field::garahadhp1, "0");

    runHandler(window, "PushButton7_Action");

    EXPECT_EQ(window.messages(),
              (QStringList{"クレアの暗勁！ギルディス0ダメージ！", "ギルディスを倒した！"}));
    for (const auto& operation : window.log()) {
        EXPECT_NE(operation, readOf(Field::TextField1));
        EXPECT_NE(operation, readOf(Field::isyutohp));
    }
    EXPECT_EQ(window.shown(Field::isyutohp), "30");
    EXPECT_EQ(window.quitCodes(), std::vector<int>{0});
}

TEST(JointFight, NegativeDamageRaisesTheBossAndShowsItsMinusSign) {
    MemoryWindow window;
    window.put(Field::garahadhp4, "-500");
    window.put(Field::isyutohp, "-20");
    window.scriptDraws({fractionFor(0, kBossStrength)});

    runHandler(window, "PushButton11_Action");

    EXPECT_EQ(window.messages(), (QStringList{"ルドラの邪眼！ギルディス-500ダメージ！",
                                              "イシュトの攻撃！ギルディス-20ダメージ！",
                                              "ギルディスの攻撃！イシュト0ダメージ！",
                                              "イシュトはやられてしまった・・・・。"}));
    EXPECT_EQ(window.shown(Field::bosshp), "10520");
    EXPECT_EQ(window.shown(Field::isyutohp), "-20");
}

TEST(JointFight, ZeroDamageStillWritesTheBossHpAsPlainDecimal) {
    MemoryWindow window;
    window.put(Field::bosshp, " 1e4 ");
    window.put(Field::garahadhp5, "0");
    window.put(Field::isyutohp, "0");
    window.scriptDraws({fractionFor(0, kBossStrength)});

    runHandler(window, "PushButton14_Action");

    const auto& log = window.log();
    EXPECT_EQ(log[2], writeOf(Field::bosshp, "10000"));
    EXPECT_EQ(window.shown(Field::bosshp), "10000");
    // With no HP the hero falls to any draw, even 0.
    EXPECT_EQ(window.messages().back(), "イシュトはやられてしまった・・・・。");
}

TEST(JointFight, ABossHpWrappingPastTheMostNegativeValueStands) {
    MemoryWindow window;
    window.put(Field::bosshp, "-2147483648");
    window.put(Field::garahadhp6, "1");
    window.put(Field::isyutohp, "1");
    window.scriptDraws({fractionFor(0, kBossStrength)});

    runHandler(window, "PushButton15_Action");

    EXPECT_EQ(window.messages()[0], "ボインさんの乳ビーム！ギルディス1ダメージ！");
    EXPECT_EQ(window.messages()[1], "イシュトの攻撃！ギルディス1ダメージ！");
    EXPECT_EQ(window.shown(Field::bosshp), "2147483646");
    EXPECT_TRUE(window.quitCodes().empty());
}

TEST(JointFight, AMissingFieldStopsTheFightAndKeepsWhatWasWritten) {
    MemoryWindow window;
    window.remove(Field::TextField2);

    EXPECT_THROW(runHandler(window, "PushButton6_Action"), platform::NilObjectException);

    EXPECT_EQ(window.shown(Field::bosshp), "5000");
    EXPECT_TRUE(window.messages().isEmpty());
    EXPECT_EQ(window.count(MemoryWindow::Kind::Draw), 0);
}

} // namespace
