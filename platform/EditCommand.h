#pragma once
// The standard text-editing commands of the Edit menu (chosen by the item's
// name) and of the text controls' context menus, acting on a QLineEdit,
// QTextEdit or QPlainTextEdit. Paste goes by what the clipboard is known to
// offer and never waits on the program that holds it (TextPaste.h).
#include <QString>

class QWidget;

namespace platform {

enum class EditCommand { None, Undo, Redo, Cut, Copy, Paste, Clear, SelectAll };

// EditUndo, EditCut, EditCopy, EditPaste, EditClear, EditSelectAll; None for
// any other name (Redo has no item).
EditCommand editCommandFor(const QString& itemName);

// Whether the command would do something on that widget now.
bool canPerform(EditCommand command, const QWidget* widget);

// Does the command on the widget; returns false when it could not act.
bool perform(EditCommand command, QWidget* widget);

} // namespace platform
