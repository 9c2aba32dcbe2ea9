#pragma once
// The battle commands: the game's rules, one per push button of the main
// window, plus the key hook of the hero's name field. The window binds each
// button's Action to the command of the handler name it has in the table
// below, and TextField1's KeyDown to the key hook. Each acts only through the
// window it is given.
#include "battle/Fights.h"

#include <QString>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace battle {

class GameWindow;

// What a push button does: one of the command sequences, with its data.
using Rule = std::variant<HpCheat, TrainingAction, SoloFight, JointFight, CheerFight>;

// One push button's handler: the name the window binds the button's Action
// to, "<button>_Action", and the rule it runs.
struct Command {
    std::string_view handler;
    Rule rule;
};

// Every push button handler, one row each.
std::span<const Command> commands();

// The command of that handler name, or nullptr.
const Command* findCommand(std::string_view handler);

// Runs the command's rule on the window.
void run(const Command& command, GameWindow& window);

// The name under which the key hook below is bound to TextField1's KeyDown.
inline constexpr std::string_view kKeyHookHandler = "TextField1_KeyDown";

// Key hook of the hero's name field: sets the TextField1 of the window's
// implicit instance to the text of the field that raised the event, which is
// that same field, and lets the key through (returns false). Throws
// platform::NilObjectException when there is no implicit instance or the
// sender is nil (nullopt).
bool TextField1_KeyDown(GameWindow* implicitInstance, const std::optional<QString>& senderText);

} // namespace battle
