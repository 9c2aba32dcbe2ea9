#pragma once
// The battle commands: the game's rules, one per push button of the main
// window, plus the key hook of the hero's name field. The window class mein
// has methods of the same names that call these with itself. Each acts only
// through the window it is given.
#include <QString>
#include <optional>

namespace battle {

class GameWindow;

// "オートズル": the hero's HP becomes 10000.
void PushButton1_Action(GameWindow& window);

// Training actions of pages "1" to "10": the hero's HP grows by a draw.
void PushButton3_Action(GameWindow& window);
void PushButton4_Action(GameWindow& window);
void PushButton8_Action(GameWindow& window);
void PushButton10_Action(GameWindow& window);
void PushButton12_Action(GameWindow& window);
void PushButton13_Action(GameWindow& window);
void PushButton17_Action(GameWindow& window);
void PushButton20_Action(GameWindow& window);
void PushButton21_Action(GameWindow& window);
void PushButton22_Action(GameWindow& window);

// The solo boss fight of page "一人で".
void PushButton5_Action(GameWindow& window);

// Joint boss fights of pages "1" to "6".
void PushButton6_Action(GameWindow& window);
void PushButton7_Action(GameWindow& window);
void PushButton9_Action(GameWindow& window);
void PushButton11_Action(GameWindow& window);
void PushButton14_Action(GameWindow& window);
void PushButton15_Action(GameWindow& window);

// Cheer boss fights of pages "7" to "10".
void PushButton18_Action(GameWindow& window);
void PushButton19_Action(GameWindow& window);
void PushButton23_Action(GameWindow& window);
void PushButton24_Action(GameWindow& window);

// Key hook of the hero's name field: sets the TextField1 of the window's
// implicit instance to the text of the field that raised the event, which is
// that same field, and lets the key through (returns false). Throws
// platform::NilObjectException when there is no implicit instance or the
// sender is nil (nullopt).
bool TextField1_KeyDown(GameWindow* implicitInstance, const std::optional<QString>& senderText);

} // namespace battle
