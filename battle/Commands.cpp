#include "battle/Commands.h"

#include "battle/Fights.h"
#include "battle/GameWindow.h"
#include "battle/Primitives.h"
#include "platform/core/Exceptions.h"

#include <stdexcept>
#include <string>

namespace battle {

namespace {

template <typename Rule> struct Row {
    int button; // PushButton<N>
    Rule rule;
};

using F = Field;

// Pages "1" to "6".
const Row<JointFight> kJointFights[] = {
    {6, {F::TextField2, F::garahadhp, u"のアイスレクイエム！"}},
    {7, {F::TextField5, F::garahadhp1, u"の暗勁！"}},
    {9, {F::TextField6, F::garahadhp3, u"の槍術！"}},
    {11, {F::TextField7, F::garahadhp4, u"の邪眼！"}},
    {14, {F::TextField8, F::garahadhp5, u"のマッスルビーム！"}},
    {15, {F::TextField9, F::garahadhp6, u"の乳ビーム！"}},
};

// Pages "1" to "10".
const Row<TrainingAction> kTrainingActions[] = {
    {3, {{F::TextField2, u"「なかなかやるな", F::TextField1, u"！」"}, 10000}},
    {4, {{F::TextField5, u"「いくぞ", F::TextField1, u"！」"}, 12000}},
    {8, {{F::TextField6, u"「小童には負けんぞ！」"}, 12000}},
    {10, {{F::TextField7, u"「主に話す事など無い去れ！」"}, 10000}},
    {12, {{F::TextField8, u"「見よ！、この筋肉美！」"}, 9000}},
    {13,
     {{F::TextField9, u"「ワタシ、コドモホシイネ。", F::TextField1, u"キョウリョクタノムネ。」"},
      2000}},
    {17, {{F::TextField1, u"は", F::TextField10, u"の盗撮の手伝いをした！"}, 5000}},
    {20, {{F::TextField11, u"「ウフフ", F::TextField1, u"にエロエロ教えてア・ゲ・ル。」"}, 4000}},
    {21, {{F::TextField12, u"「兄やん、それ毒草・・・。」"}, 3000}},
    {22, {{F::TextField13, u"「デート？じゃあ、仕事を手伝うごとに一回。」"}, 3000}},
};

// Pages "7" to "10".
const Row<CheerFight> kCheerFights[] = {
    {18,
     {{F::TextField10, u"は秘蔵の盗撮写真を見せた！", F::TextField1, u"はやる気がもっさり出た！"},
      3}},
    {19,
     {{F::TextField11, u"は", F::TextField1, u"にエロエロポーズをとった！", F::TextField1,
       u"はやる気が3倍でた！"},
      3}},
    {23,
     {{F::TextField12, u"「兄やん！ガンバリー！」", F::TextField1, u"は攻撃力がアップした！"}, 2}},
    {24,
     {{F::TextField13, u"「", F::TextField1, u"ー！頑張らないとすりつぶすわよ！」", F::TextField1,
       u"はやる気が2倍でた！"},
      2}},
};

template <typename Rule, std::size_t N>
const Rule& ruleOf(const Row<Rule> (&table)[N], int button) {
    for (const auto& row : table)
        if (row.button == button)
            return row.rule;
    throw std::logic_error("no battle rule for PushButton" + std::to_string(button));
}

} // namespace

void PushButton1_Action(GameWindow& window) {
    writeHp(window, Field::isyutohp, 10000);
}

void PushButton3_Action(GameWindow& window) {
    runTraining(window, ruleOf(kTrainingActions, 3));
}
void PushButton4_Action(GameWindow& window) {
    runTraining(window, ruleOf(kTrainingActions, 4));
}
void PushButton8_Action(GameWindow& window) {
    runTraining(window, ruleOf(kTrainingActions, 8));
}
void PushButton10_Action(GameWindow& window) {
    runTraining(window, ruleOf(kTrainingActions, 10));
}
void PushButton12_Action(GameWindow& window) {
    runTraining(window, ruleOf(kTrainingActions, 12));
}
void PushButton13_Action(GameWindow& window) {
    runTraining(window, ruleOf(kTrainingActions, 13));
}
void PushButton17_Action(GameWindow& window) {
    runTraining(window, ruleOf(kTrainingActions, 17));
}
void PushButton20_Action(GameWindow& window) {
    runTraining(window, ruleOf(kTrainingActions, 20));
}
void PushButton21_Action(GameWindow& window) {
    runTraining(window, ruleOf(kTrainingActions, 21));
}
void PushButton22_Action(GameWindow& window) {
    runTraining(window, ruleOf(kTrainingActions, 22));
}

void PushButton5_Action(GameWindow& window) {
    runSoloFight(window);
}

void PushButton6_Action(GameWindow& window) {
    runJointFight(window, ruleOf(kJointFights, 6));
}
void PushButton7_Action(GameWindow& window) {
    runJointFight(window, ruleOf(kJointFights, 7));
}
void PushButton9_Action(GameWindow& window) {
    runJointFight(window, ruleOf(kJointFights, 9));
}
void PushButton11_Action(GameWindow& window) {
    runJointFight(window, ruleOf(kJointFights, 11));
}
void PushButton14_Action(GameWindow& window) {
    runJointFight(window, ruleOf(kJointFights, 14));
}
void PushButton15_Action(GameWindow& window) {
    runJointFight(window, ruleOf(kJointFights, 15));
}

void PushButton18_Action(GameWindow& window) {
    runCheerFight(window, ruleOf(kCheerFights, 18));
}
void PushButton19_Action(GameWindow& window) {
    runCheerFight(window, ruleOf(kCheerFights, 19));
}
void PushButton23_Action(GameWindow& window) {
    runCheerFight(window, ruleOf(kCheerFights, 23));
}
void PushButton24_Action(GameWindow& window) {
    runCheerFight(window, ruleOf(kCheerFights, 24));
}

bool TextField1_KeyDown(GameWindow* implicitInstance, const std::optional<QString>& senderText) {
    if (!implicitInstance)
        throw platform::NilObjectException("no implicit instance of the window");
    if (!senderText)
        throw platform::NilObjectException("the field that raised the key event is nil");
    implicitInstance->setText(Field::TextField1, *senderText);
    return false;
}

} // namespace battle
