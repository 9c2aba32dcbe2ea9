#pragma once
// Pasting into the text controls without ever waiting on another program.
// What this process holds is read at once; another X program's clipboard or
// mouse selection is read in the background (XSelectionReader), and its text
// goes in at the caret of the control that asked, when it arrives within the
// deadline, replacing the selection then. Only plain text is pasted, cut to
// what the control's limit leaves room for.
#include <QClipboard>
#include <QString>

class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QWidget;

namespace platform {

// Data that Qt reads from another program on demand (and may wait for).
bool isForeign(const QMimeData* data);

// Whether another program's data is read here in the background (on X),
// never through Qt's own readers: its drops come as XDropHandler's.
bool readsForeignDataInBackground();

// Pastes the clipboard, or the mouse selection, into a line edit (a
// TextField, say) or a TextArea. A newer paste takes the place of one still
// waiting.
void pasteInto(QWidget* edit, QClipboard::Mode mode);

// For a control's key press: the paste key pastes the clipboard into an
// editable control, and is taken. False for any other key, left to the
// control.
bool pasteOnKey(QWidget* edit, QKeyEvent* event);

// For a control's mouse release: the middle button, where there is a mouse
// selection, pastes it into an editable control where the button went up,
// and is taken. False for any other release, left to the control.
bool pasteOnMiddleRelease(QWidget* edit, QMouseEvent* event);

// Inserts plain text at the caret of an editable line edit or TextArea,
// replacing its selection, cut to its limit, as an undo step of its own;
// into any other widget nothing.
void insertPlainText(QWidget* edit, const QString& text);

} // namespace platform
