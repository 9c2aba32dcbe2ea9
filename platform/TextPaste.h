#pragma once
// Pasting into the text controls without ever waiting on another program.
// What this process holds is read at once; another X program's clipboard or
// mouse selection is read in the background (XSelectionReader), and its text
// goes in, when it arrives in time, where the paste was asked: in place of
// the selection the control had then, or at its caret (PendingInsert). Only
// plain text is pasted, cut to what the control's limit leaves room for.
#include <QClipboard>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QTextCursor>

class QKeyEvent;
class QLineEdit;
class QMimeData;
class QMouseEvent;
class QWidget;

namespace platform {

// Where text still being read from another program goes in: a stretch of a
// line edit's or TextArea's text (the selection or the caret when a paste was
// asked, the point of a drop), kept in step with the edits the player makes
// meanwhile. Text typed right at the stretch stays after it, as if the
// paste had come at once. When the text comes, it replaces the stretch as a
// paste does; the caret goes after it if the player has left caret and
// selection alone meanwhile, and otherwise stays where the player has it.
class PendingInsert {
public:
    // The stretch [start, end) of the control's text.
    PendingInsert(QWidget* edit, int start, int end);
    // The control's selection, or its caret.
    explicit PendingInsert(QWidget* edit);
    ~PendingInsert();
    PendingInsert(const PendingInsert&) = delete;
    PendingInsert& operator=(const PendingInsert&) = delete;

    // Puts the text in; false when the control is gone or no longer
    // editable.
    bool insert(const QString& text);

private:
    void follow(const QString& text);

    QPointer<QWidget> edit_;
    // A TextArea's ends, which its document keeps in step.
    QTextCursor areaStart_;
    QTextCursor areaEnd_;
    // A line edit's ends, kept in step from each change of its text.
    qsizetype start_ = 0;
    qsizetype end_ = 0;
    QString lineText_;
    bool moved_ = false; // the player has edited, moved the caret or selected
    QList<QMetaObject::Connection> connections_;
};

// Data that Qt reads from another program on demand (and may wait for).
bool isForeign(const QMimeData* data);

// Whether another program's data is read here in the background (on X),
// never through Qt's own readers: its drops come as TextDrop's.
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

// Ends the line edit's current undo step, so that what comes in next (a
// paste, a drop) and what is typed after it are steps of their own, as Qt's
// own paste is.
void startUndoStep(QLineEdit& edit);

} // namespace platform
