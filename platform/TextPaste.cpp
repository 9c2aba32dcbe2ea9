#include "platform/TextPaste.h"

#include "platform/TextArea.h"
#include "platform/TextLimit.h"
#include "platform/XSelectionReader.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace platform {

namespace {

// A paste is an undo step of its own, as Qt's own paste is, and so is what
// is typed after it. A line edit starts a new step when its caret moves, and
// has no public call for that alone: the caret goes a character and back.
// Over a selection the insert starts one itself.
void startUndoStep(QLineEdit& edit) {
    if (edit.hasSelectedText())
        return;
    const int caret = edit.cursorPosition();
    const int other = caret > 0 ? caret - 1 : caret + 1;
    if (other > edit.text().size())
        return; // empty: no step to keep apart
    edit.setCursorPosition(other);
    edit.setCursorPosition(caret);
}

bool isEditable(const QWidget* widget) {
    if (const auto* area = qobject_cast<const TextArea*>(widget))
        return !area->isReadOnly();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    return false;
}

} // namespace

bool isForeign(const QMimeData* data) {
    // Qt's own class for data another program holds.
    return data && data->inherits("QInternalMimeData");
}

bool readsForeignDataInBackground() {
    return XSelectionReader::instance() != nullptr;
}

void insertPlainText(QWidget* widget, const QString& text) {
    if (auto* area = qobject_cast<TextArea*>(widget)) {
        if (!area->isReadOnly())
            area->insertWithinLimit(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        if (!edit->isReadOnly()) {
            startUndoStep(*edit);
            const qsizetype room =
                edit->maxLength() - (edit->text().size() - edit->selectionLength());
            edit->insert(text.left(fittingLength(text, room)));
            startUndoStep(*edit);
        }
    }
}

bool pasteOnKey(QWidget* widget, QKeyEvent* event) {
    if (!event->matches(QKeySequence::Paste) || !isEditable(widget))
        return false;
    pasteInto(widget, QClipboard::Clipboard);
    event->accept();
    return true;
}

bool pasteOnMiddleRelease(QWidget* widget, QMouseEvent* event) {
    if (event->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
        return false;
    if (isEditable(widget)) {
        // A line edit's press has put the caret there; an area's caret goes
        // there now, as Qt's text edit pastes.
        if (auto* area = qobject_cast<TextArea*>(widget))
            area->setTextCursor(area->cursorForPosition(event->position().toPoint()));
        pasteInto(widget, QClipboard::Selection);
    }
    event->accept();
    return true;
}

void pasteInto(QWidget* widget, QClipboard::Mode mode) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!widget || !clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection()))
        return;
    const QMimeData* data = clipboard->mimeData(mode);
    if (!data)
        return;
    if (!isForeign(data)) {
        if (data->hasText())
            insertPlainText(widget, data->text());
        return;
    }
    XSelectionReader* reader = XSelectionReader::instance();
    if (!reader) {
        // Elsewhere Qt's own reader is all there is.
        insertPlainText(widget, clipboard->text(mode));
        return;
    }
    const xcb_atom_t selection =
        mode == QClipboard::Selection ? xcb_atom_t{XCB_ATOM_PRIMARY} : reader->clipboardAtom();
    reader->read(selection, XCB_CURRENT_TIME, {},
                 [target = QPointer<QWidget>(widget)](std::optional<QString> text) {
                     if (target && text)
                         insertPlainText(target, *text);
                 });
}

} // namespace platform
