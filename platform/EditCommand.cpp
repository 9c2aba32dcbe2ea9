/*
 * Maps Edit menu item names to edit commands, and checks or performs those commands on a
 * QLineEdit, QTextEdit or QPlainTextEdit. canPerform finds the control's type by qobject_cast and
 * asks that type's check. perform runs the same check first, so a command the check refuses does
 * nothing and returns false; otherwise it hands off to one template that calls the control's own
 * editing methods. Paste is judged by what ClipboardOffer reports and done through pasteInto.
 */
#include "platform/EditCommand.h"

#include "platform/ClipboardOffer.h"
#include "platform/EditableText.h"
#include "platform/TextPaste.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <array>
#include <utility>

namespace platform {

namespace {

// Searched in order by editCommandFor. Redo has no entry here, so no item name ever yields Redo.
constexpr std::array<std::pair<const char*, EditCommand>, 6> kCommands{{
    {"EditUndo", EditCommand::Undo},
    {"EditCut", EditCommand::Cut},
    {"EditCopy", EditCommand::Copy},
    {"EditPaste", EditCommand::Paste},
    {"EditClear", EditCommand::Clear},
    {"EditSelectAll", EditCommand::SelectAll},
}};

// Plain text is all a paste takes. What the clipboard offers is as far as
// known: reading it could wait on the program that holds it.
bool canPasteInto(const QWidget& edit) {
    // With no ClipboardOffer instance, Paste stays off.
    const ClipboardOffer* offer = ClipboardOffer::instance();
    return isEditableText(&edit) && offer && offer->hasText();
}

bool canPerformOn(EditCommand command, const QLineEdit& edit) {
    // A hidden text may not leave the field.
    const bool shownText = edit.echoMode() == QLineEdit::Normal;
    switch (command) {
    case EditCommand::Undo:
        // Undo and Redo are refused on a read-only field even when its history holds steps.
        return !edit.isReadOnly() && edit.isUndoAvailable();
    case EditCommand::Redo:
        return !edit.isReadOnly() && edit.isRedoAvailable();
    case EditCommand::Cut:
        // A read-only field with shown, selected text can be copied but not cut; a password field
        // can be neither.
        return !edit.isReadOnly() && shownText && edit.hasSelectedText();
    case EditCommand::Copy:
        return shownText && edit.hasSelectedText();
    case EditCommand::Paste:
        return canPasteInto(edit);
    case EditCommand::Clear:
        // del() removes the selection here, since this check requires one.
        return !edit.isReadOnly() && edit.hasSelectedText();
    case EditCommand::SelectAll:
        // True even when all text is already selected; the context menu's isEnabled narrows this
        // for line edits.
        return !edit.text().isEmpty();
    case EditCommand::None:
        break;
    }
    // Reached for None, or a value outside the enumeration.
    return false;
}

// QTextEdit and QPlainTextEdit offer the same editing calls.
template <class Edit> bool canPerformOnText(EditCommand command, const Edit& edit) {
    const bool selected = edit.textCursor().hasSelection();
    switch (command) {
    case EditCommand::Undo:
        return !edit.isReadOnly() && edit.document()->isUndoAvailable();
    case EditCommand::Redo:
        return !edit.isReadOnly() && edit.document()->isRedoAvailable();
    case EditCommand::Cut:
        return !edit.isReadOnly() && selected;
    case EditCommand::Copy:
        return selected;
    case EditCommand::Paste:
        return canPasteInto(edit);
    case EditCommand::Clear:
        return !edit.isReadOnly() && selected;
    case EditCommand::SelectAll:
        // SelectAll depends on the document, not on the current selection.
        return !edit.document()->isEmpty();
    case EditCommand::None:
        break;
    }
    return false;
}

// Deletes the selection: a line edit has its own call, the text edits work
// through their cursor.
void deleteSelection(QLineEdit& edit) {
    // QLineEdit::del deletes the selection when there is one; perform only calls this after
    // canPerform has required one.
    edit.del();
}

// textCursor() returns a copy that edits the shared document. Setting it back makes the collapsed
// cursor the widget's own.
template <class Edit> void deleteSelection(Edit& edit) {
    QTextCursor cursor = edit.textCursor();
    cursor.removeSelectedText();
    edit.setTextCursor(cursor);
}

// Paste uses QClipboard::Clipboard, not the selection buffer. Redo has a case here even though no
// menu item names it.
template <class Edit> void performOn(EditCommand command, Edit& edit) {
    switch (command) {
    case EditCommand::Undo:
        edit.undo();
        break;
    case EditCommand::Redo:
        edit.redo();
        break;
    case EditCommand::Cut:
        edit.cut();
        break;
    case EditCommand::Copy:
        edit.copy();
        break;
    case EditCommand::Paste:
        pasteInto(&edit, QClipboard::Clipboard);
        break;
    case EditCommand::Clear:
        deleteSelection(edit);
        break;
    case EditCommand::SelectAll:
        edit.selectAll();
        break;
    case EditCommand::None:
        break;
    }
}

} // namespace

// The match is exact and case-sensitive. For example, "EditCopy" gives Copy, while "editcopy"
// gives None.
EditCommand editCommandFor(const QString& itemName) {
    for (const auto& [name, command] : kCommands) {
        if (itemName == QLatin1String(name))
            return command;
    }
    return EditCommand::None;
}

// Any widget other than the three text controls gives false.
bool canPerform(EditCommand command, const QWidget* widget) {
    if (command == EditCommand::None || !widget)
        return false;
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return canPerformOn(command, *edit);
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return canPerformOnText(command, *edit);
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return canPerformOnText(command, *edit);
    return false;
}

bool perform(EditCommand command, QWidget* widget) {
    // Because perform checks first, Cut on a password field returns false and leaves the clipboard
    // alone.
    if (!canPerform(command, widget))
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        performOn(command, *edit);
    else if (auto* edit = qobject_cast<QTextEdit*>(widget))
        performOn(command, *edit);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget))
        performOn(command, *edit);
    // True means the command was allowed and run, not that the text changed.
    return true;
}

} // namespace platform
