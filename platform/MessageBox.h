#pragma once
// The modal message box: a QMessageBox with one OK button that fits on the
// screen that shows it. A text that fits shows as QMessageBox shows it; one
// too tall or too wide for the screen scrolls inside the box, wrapped at the
// box's width, and the OK button stays in reach. A text longer than
// kMessageBoxMostShownCharacters shows only its start and its end, with a
// line between them that tells how many characters are left out, so that any
// text costs the box about the same. text() gives the whole text either way,
// and Ctrl+C copies it whole unless part of the text is selected.
#include <QMessageBox>
#include <QString>

class QWidget;

namespace platform {

// The longest text a box shows whole.
inline constexpr qsizetype kMessageBoxMostShownCharacters = 10'000;
// Of a longer text, the box shows about this many characters at the start and
// as many at the end: a cut falls between two whole characters.
inline constexpr qsizetype kMessageBoxShownEndCharacters = 5'000;

// Shows the plain text (and the informative line, when there is one) in an
// application-modal box centred over `over`'s window, or over the active
// window when `over` is null; returns once it is dismissed.
void execMessageBox(QWidget* over, QMessageBox::Icon icon, const QString& text,
                    const QString& informativeText = {});

} // namespace platform
