#pragma once
// What the battle commands need of the window they act on, and nothing more:
// the text of the twenty game-state fields, a modal message, a random
// fraction and a quit request. The real window implements it over its
// controls; a plain in-memory window can implement it too, so the rules run
// without any widget.
#include <QString>

namespace battle {

// The game-state fields, named as the window's controls are.
enum class Field {
    TextField1,  // hero's name
    isyutohp,    // hero's HP
    TextField3,  // boss's name
    bosshp,      // boss's HP
    TextField2,  // companion 1: name, HP
    garahadhp,
    TextField5,  // companion 2
    garahadhp1,
    TextField6,  // companion 3
    garahadhp3,
    TextField7,  // companion 4
    garahadhp4,
    TextField8,  // companion 5
    garahadhp5,
    TextField9,  // companion 6
    garahadhp6,
    TextField10, // companions 7 to 10: names only
    TextField11,
    TextField12,
    TextField13,
};

class GameWindow {
public:
    virtual ~GameWindow() = default;

    // The text the field shows now. Throws platform::NilObjectException when
    // the window has no such field.
    virtual QString text(Field field) = 0;
    // From now on the field shows exactly this text. Throws as text() does.
    virtual void setText(Field field, const QString& text) = 0;
    // Shows the text in a modal message box; returns once it is dismissed.
    virtual void msgBox(const QString& text) = 0;
    // One random fraction in [0, 1).
    virtual double rnd() = 0;
    // Asks the application to end with this exit code once the running
    // command has returned; the call itself returns.
    virtual void quit(int exitCode) = 0;
};

} // namespace battle
