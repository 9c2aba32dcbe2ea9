#include "battle/Commands.h"

#include "battle/GameWindow.h"
#include "platform/core/Exceptions.h"

#include <algorithm>

namespace battle {

namespace {

using F = Field;

// clang-format off
const Command kCommands[] = {
    {"PushButton1_Action", HpCheat{10000}},

    // Training, pages "1" to "10".
    {"PushButton3_Action", TrainingAction{{F::TextField2, u"「なかなかやるな", kHeroName, u"！」"}, 10000}},
    {"PushButton4_Action", TrainingAction{{F::TextField5, u"「いくぞ", kHeroName, u"！」"}, 12000}},
    {"PushButton8_Action", TrainingAction{{F::TextField6, u"「小童には負けんぞ！」"}, 12000}},
    {"PushButton10_Action", TrainingAction{{F::TextField7, u"「主に話す事など無い去れ！」"}, 10000}},
    {"PushButton12_Action", TrainingAction{{F::TextField8, u"「見よ！、この筋肉美！」"}, 9000}},
    {"PushButton13_Action", TrainingAction{{F::TextField9, u"「ワタシ、コドモホシイネ。", kHeroName, u"キョウリョクタノムネ。」"}, 2000}},
    {"PushButton17_Action", TrainingAction{{kHeroName, u"は", F::TextField10, u"の盗撮の手伝いをした！"}, 5000}},
    {"PushButton20_Action", TrainingAction{{F::TextField11, u"「ウフフ", kHeroName, u"にエロエロ教えてア・ゲ・ル。」"}, 4000}},
    {"PushButton21_Action", TrainingAction{{F::TextField12, u"「兄やん、それ毒草・・・。」"}, 3000}},
    {"PushButton22_Action", TrainingAction{{F::TextField13, u"「デート？じゃあ、仕事を手伝うごとに一回。」"}, 3000}},

    // The boss alone, page "一人で".
    {"PushButton5_Action", SoloFight{}},

    // Joint fights, pages "1" to "6": the companion's name, the companion's HP.
    {"PushButton6_Action", JointFight{F::TextField2, F::garahadhp, u"のアイスレクイエム！"}},
    {"PushButton7_Action", JointFight{F::TextField5, F::garahadhp1, u"の暗勁！"}},
    {"PushButton9_Action", JointFight{F::TextField6, F::garahadhp3, u"の槍術！"}},
    {"PushButton11_Action", JointFight{F::TextField7, F::garahadhp4, u"の邪眼！"}},
    {"PushButton14_Action", JointFight{F::TextField8, F::garahadhp5, u"のマッスルビーム！"}},
    {"PushButton15_Action", JointFight{F::TextField9, F::garahadhp6, u"の乳ビーム！"}},

    // Cheer fights, pages "7" to "10".
    {"PushButton18_Action", CheerFight{{F::TextField10, u"は秘蔵の盗撮写真を見せた！", kHeroName, u"はやる気がもっさり出た！"}, 3}},
    {"PushButton19_Action", CheerFight{{F::TextField11, u"は", kHeroName, u"にエロエロポーズをとった！", kHeroName, u"はやる気が3倍でた！"}, 3}},
    {"PushButton23_Action", CheerFight{{F::TextField12, u"「兄やん！ガンバリー！」", kHeroName, u"は攻撃力がアップした！"}, 2}},
    {"PushButton24_Action", CheerFight{{F::TextField13, u"「", kHeroName, u"ー！頑張らないとすりつぶすわよ！」", kHeroName, u"はやる気が2倍でた！"}, 2}},
};
// clang-format on

// Each kind of rule goes through its own sequence in Fights.cpp.
struct RuleRunner {
    GameWindow& window;
    void operator()(const HpCheat& cheat) const { runHpCheat(window, cheat); }
    void operator()(const TrainingAction& training) const { runTraining(window, training); }
    void operator()(const SoloFight&) const { runSoloFight(window); }
    void operator()(const JointFight& fight) const { runJointFight(window, fight); }
    void operator()(const CheerFight& fight) const { runCheerFight(window, fight); }
};

} // namespace

std::span<const Command> commands() {
    return kCommands;
}

const Command* findCommand(std::string_view handler) {
    const auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                                    [handler](const Command& c) { return c.handler == handler; });
    return found == std::end(kCommands) ? nullptr : &*found;
}

void run(const Command& command, GameWindow& window) {
    std::visit(RuleRunner{window}, command.rule);
}

bool TextField1_KeyDown(GameWindow* implicitInstance, const std::optional<QString>& senderText) {
    if (!implicitInstance)
        throw platform::NilObjectException("no implicit instance of the window");
    if (!senderText)
        throw platform::NilObjectException("the field that raised the key event is nil");
    // The sender is the implicit instance's own TextField1, so this writes the
    // field's own text back into it: the name stays as it is, and the key,
    // let through, then changes it as in any field.
    implicitInstance->setText(kHeroName, *senderText);
    return false;
}

} // namespace battle
