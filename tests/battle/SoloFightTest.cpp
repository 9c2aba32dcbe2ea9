/*
 * Tests PushButton5. The hero greets, the boss strikes once for damage taken from one draw, and HP
 * falls by that amount. Ending at zero or below adds the defeat message and quit code 0. The
 * boss's HP is never written, and each click consumes its own draw.
 */
#include "Fight.h"
#include "MemoryWindow.h"

#include <gtest/gtest.h>

namespace {

using battle::Field;

const QString kGreeting = "イシュト「あれ？ナンパしにいく所が何でこんな所に・・・・？」";

struct SoloCase {
    QString heroHp;
    int draw;
    QString heroHpAfter;
    bool heroFalls;
};

TEST(SoloFight, TheBossStrikesOnceAndTheNamelessFallEndsTheGame) {
    // heroFalls means HP is at or below 0 after the strike: 30 − 29 = 1 stands and 30 − 30 = 0
    // falls. HP already at 0 or −7 falls even with a draw of 0.
    const SoloCase cases[] = {
        {"30", 29, "1", false}, {"30", 30, "0", true}, {"30", 9999, "-9969", true},
        {"0", 0, "0", true},    {"-7", 0, "-7", true}, {"10000", 1234, "8766", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroHp.toStdString() + " less " + std::to_string(c.draw));
        MemoryWindow window;
        window.put(Field::isyutohp, c.heroHp);
        // A negative boss HP that stays unchanged shows the boss's HP is neither checked nor
        // written.
        window.put(Field::bosshp, "-5");
        window.scriptDraws({bossDraw(c.draw)});

        runHandler(window, "PushButton5_Action");

        QStringList expected{kGreeting,
                             "ギルディスの攻撃！イシュト" + QString::number(c.draw) + "ダメージ！"};
        if (c.heroFalls)
            expected << "やられてしまった・・・・。";
        EXPECT_EQ(window.messages(), expected);
        EXPECT_EQ(window.shown(Field::isyutohp), c.heroHpAfter);
        EXPECT_EQ(window.shown(Field::bosshp), "-5");
        EXPECT_EQ(window.quitCodes(), c.heroFalls ? std::vector<int>{0} : std::vector<int>{});
    }
}

// Full log for a draw of 40 against 30 HP. The greeting comes before the HP read and the draw, and
// both names are read only after the draw. The write of −10 precedes the defeat message and the
// quit.
const FightLog kSoloFightLog = {
    "TouchesOnlyTheHeroAndTheBossName",
    "PushButton5_Action",
    40,
    {
        readOf(Field::TextField1),
        messageOf(kGreeting),
        readOf(Field::isyutohp),
        drawOp(),
        readOf(Field::TextField3),
        readOf(Field::TextField1),
        messageOf("ギルディスの攻撃！イシュト40ダメージ！"),
        writeOf(Field::isyutohp, "-10"),
        messageOf("やられてしまった・・・・。"),
        quitOp(),
    },
};

INSTANTIATE_TEST_SUITE_P(SoloFight, FightOrder, ::testing::Values(kSoloFightLog),
                         [](const auto& info) { return std::string(info.param.name); });

// Two draws of 10 from 100 leave 80, so the draw is not reused. Index 3 is the second click's
// strike, after greeting, strike and greeting.
TEST(SoloFight, EveryClickTakesAFreshDraw) {
    MemoryWindow window;
    window.put(Field::isyutohp, "100");
    window.scriptDraws({bossDraw(10), bossDraw(10)});

    runHandler(window, "PushButton5_Action");
    runHandler(window, "PushButton5_Action");

    EXPECT_EQ(window.shown(Field::isyutohp), "80");
    EXPECT_EQ(window.messages()[3], "ギルディスの攻撃！イシュト10ダメージ！");
}

} // namespace
