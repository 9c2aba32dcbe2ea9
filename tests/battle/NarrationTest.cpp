/*
 * Checks that battle messages take names from the fields at the moment each piece of text is
 * built. Scripted reads expose the order of reads, a changed name shows on the next click, and
 * unusual names pass through untouched as plain text.
 */
#include "MemoryWindow.h"

#include <gtest/gtest.h>

namespace {

using battle::Field;

constexpr double kBossStrength = 10000.0;

TEST(Narration, ANameIsReadAtTheMomentItsPieceIsAppended) {
    MemoryWindow window;
    // Each read of the hero's name gives the next text.
    window.scriptReads(Field::TextField1, {"A", "B", "C", "D"});
    // Four hero reads and two boss reads across three messages show that each piece reads its name
    // anew. The hero is read twice in the first message alone.
    window.scriptReads(Field::TextField3, {"X", "Y"});
    // Makes the boss's strike exactly 1, as the last message shows.
    window.scriptDraws({fractionFor(1, kBossStrength)});

    runHandler(window, "PushButton19_Action");

    EXPECT_EQ(window.messages(),
              (QStringList{"リリスはAにエロエロポーズをとった！Bはやる気が3倍でた！",
                           "Cの攻撃！X90ダメージ！", "Yの攻撃！D1ダメージ！"}));
}

TEST(Narration, ANameChangedBetweenClicksShowsInTheNextMessage) {
    MemoryWindow window;
    window.scriptDraws({0.0});
    runHandler(window, "PushButton3_Action");
    // Changed between the two clicks without logging, so only the second message can show it.
    window.put(Field::TextField2, "ガラハド二世");
    window.scriptDraws({0.0});
    runHandler(window, "PushButton3_Action");

    EXPECT_EQ(window.messages(), (QStringList{"ガラハド「なかなかやるなイシュト！」",
                                              "ガラハド二世「なかなかやるなイシュト！」"}));
}

TEST(Narration, NamesStandExactlyAsTypedInBossFightsAndTraining) {
    // Spaces, digits, an exponent form and full-width punctuation show the name is neither parsed
    // nor trimmed. The boss name "0x10" does the same.
    const QString oddName = " 007 1e5 ！、";
    MemoryWindow window;
    window.put(Field::TextField1, oddName);
    window.put(Field::TextField3, "0x10");
    // The first draw feeds PushButton13's training at multiplier 2000 and adds 0. The second feeds
    // the boss's strike of 5000 against 30 HP, which ends in the defeat message.
    window.scriptDraws({fractionFor(0, 2000), fractionFor(5000, kBossStrength)});

    runHandler(window, "PushButton13_Action");
    runHandler(window, "PushButton5_Action");

    EXPECT_EQ(
        window.messages(),
        (QStringList{"ボインさん「ワタシ、コドモホシイネ。" + oddName + "キョウリョクタノムネ。」",
                     oddName + "「あれ？ナンパしにいく所が何でこんな所に・・・・？」",
                     "0x10の攻撃！" + oddName + "5000ダメージ！", "やられてしまった・・・・。"}));
}

} // namespace
