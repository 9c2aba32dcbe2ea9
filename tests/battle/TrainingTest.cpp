/*
 * Tests the training pages. Each handler shows one line built from the current names, then reads
 * the hero's HP, takes one draw and writes back HP plus the draw scaled by the page's gain. The
 * rows pair each handler with its gain and its line under default and emptied names. Further cases
 * cover the draw's range, unusual HP texts and a fresh draw per click.
 */
#include "MemoryWindow.h"

#include <gtest/gtest.h>

namespace {

using battle::Field;

struct TrainingRow {
    std::string_view handler; // the push button handler's name
    // The multiplier applied to the drawn fraction.
    double gain;
    QString message;         // default names
    QString messageNameless; // every name field emptied
};

// With the fraction 0.5 used below, PushButton3's gain of 10000 adds 5000 to the starting 30.
const TrainingRow kRows[] = {
    {"PushButton3_Action", 10000, "ガラハド「なかなかやるなイシュト！」", "「なかなかやるな！」"},
    {"PushButton4_Action", 12000, "クレア「いくぞイシュト！」", "「いくぞ！」"},
    {"PushButton8_Action", 12000, "ザルメク「小童には負けんぞ！」", "「小童には負けんぞ！」"},
    {"PushButton10_Action", 10000, "ルドラ「主に話す事など無い去れ！」",
     "「主に話す事など無い去れ！」"},
    {"PushButton12_Action", 9000, "アドン「見よ！、この筋肉美！」", "「見よ！、この筋肉美！」"},
    {"PushButton13_Action", 2000,
     "ボインさん「ワタシ、コドモホシイネ。イシュトキョウリョクタノムネ。」",
     "「ワタシ、コドモホシイネ。キョウリョクタノムネ。」"},
    {"PushButton17_Action", 5000, "イシュトは鬼作の盗撮の手伝いをした！",
     "はの盗撮の手伝いをした！"},
    {"PushButton20_Action", 4000, "リリス「ウフフイシュトにエロエロ教えてア・ゲ・ル。」",
     "「ウフフにエロエロ教えてア・ゲ・ル。」"},
    {"PushButton21_Action", 3000, "キハチロー「兄やん、それ毒草・・・。」",
     "「兄やん、それ毒草・・・。」"},
    {"PushButton22_Action", 3000, "サキ「デート？じゃあ、仕事を手伝うごとに一回。」",
     "「デート？じゃあ、仕事を手伝うごとに一回。」"},
};

// All twelve name fields, so the nameless lines show every name piece dropping out, including the
// hero's inside another speaker's line.
const Field kNameFields[] = {Field::TextField1,  Field::TextField3,  Field::TextField2,
                             Field::TextField5,  Field::TextField6,  Field::TextField7,
                             Field::TextField8,  Field::TextField9,  Field::TextField10,
                             Field::TextField11, Field::TextField12, Field::TextField13};

TEST(Training, EveryPageSpeaksThenRaisesTheHeroHpByItsOwnGain) {
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.message.toStdString());
        MemoryWindow window;
        window.scriptDraws({0.5});

        runHandler(window, row.handler);

        EXPECT_EQ(window.messages(), QStringList{row.message});
        // Starting HP 30 plus half the gain: for example, gain 9000 gives 30 + 4500 = 4530.
        EXPECT_EQ(window.shown(Field::isyutohp), QString::number(30 + int(row.gain / 2)));
        // The HP is read only after the message, then written once; nothing
        // else is written and nobody quits.
        const auto& log = window.log();
        // Checked from the end, because the reads before the message differ from page to page.
        ASSERT_GE(log.size(), 4u);
        EXPECT_EQ(log[log.size() - 4].kind, MemoryWindow::Kind::Message);
        EXPECT_EQ(log[log.size() - 3], readOf(Field::isyutohp));
        EXPECT_EQ(log[log.size() - 2], drawOp());
        EXPECT_EQ(log.back().kind, MemoryWindow::Kind::Write);
        EXPECT_EQ(window.count(MemoryWindow::Kind::Write), 1);
        EXPECT_TRUE(window.quitCodes().empty());
    }
}

TEST(Training, EmptiedNamesAddNothingToTheMessage) {
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.messageNameless.toStdString());
        MemoryWindow window;
        for (Field name : kNameFields)
            window.put(name, "");
        window.scriptDraws({0.0});

        runHandler(window, row.handler);

        EXPECT_EQ(window.messages(), QStringList{row.messageNameless});
        // A 0.0 draw adds nothing, so HP stays at its starting 30.
        EXPECT_EQ(window.shown(Field::isyutohp), "30");
    }
}

TEST(Training, TheGainRunsFromZeroToJustBelowTheMultiplier) {
    const struct {
        double fraction;
        QString heroHpAfter;
    } cases[] = {
        {0.0, "30"},
        {std::nextafter(1.0, 0.0), "2029"},
    };
    for (const auto& c : cases) {
        MemoryWindow window;
        window.scriptDraws({c.fraction});
        runHandler(window, "PushButton13_Action");
        EXPECT_EQ(window.shown(Field::isyutohp), c.heroHpAfter);
    }
}

TEST(Training, AnyHeroHpIsRaisedAndTheLargestWrapsToNegative) {
    const struct {
        QString heroHp;
        int draw;
        QString heroHpAfter;
    } cases[] = {
        {"0", 5, "5"},
        {"-100", 40, "-60"},
        {"2147483647", 1, "-2147483648"},
        {"99999999999", 9999, "-2147473650"},
        {"not a number", 7, "7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroHp.toStdString());
        MemoryWindow window;
        window.put(Field::isyutohp, c.heroHp);
        window.scriptDraws({fractionFor(c.draw, 10000)});

        runHandler(window, "PushButton10_Action");

        EXPECT_EQ(window.shown(Field::isyutohp), c.heroHpAfter);
        EXPECT_EQ(window.messages().size(), 1);
        EXPECT_TRUE(window.quitCodes().empty());
    }
}

TEST(Training, EveryClickAddsAFreshDraw) {
    MemoryWindow window;
    // Draws of 100 and 5 at gain 12000 add 105 to 30, giving 135. Reusing one draw would give 230
    // or 40.
    window.scriptDraws({fractionFor(100, 12000), fractionFor(5, 12000)});

    runHandler(window, "PushButton4_Action");
    runHandler(window, "PushButton4_Action");

    EXPECT_EQ(window.shown(Field::isyutohp), "135");
}

} // namespace
