#pragma once
// The modal message box: a QMessageBox with one OK button that fits on the
// screen that shows it. A text that fits shows as QMessageBox shows it; one
// too tall or too wide for the screen scrolls inside the box, wrapped at the
// box's width, and the OK button stays in reach. text() gives the whole text
// either way.
#include <QMessageBox>
#include <QString>

namespace platform {

// Shows the plain text (and the informative line, when there is one) in an
// application-modal box over the active window; returns once it is dismissed.
void execMessageBox(QMessageBox::Icon icon, const QString& text,
                    const QString& informativeText = {});

} // namespace platform
