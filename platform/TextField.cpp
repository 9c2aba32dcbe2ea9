#include "platform/TextField.h"

#include "platform/Delegate.h"
#include "platform/EditContextMenu.h"
#include "platform/Events.h"
#include "platform/Runtime.h"
#include "platform/TextDrop.h"
#include "platform/TextPaste.h"
#include "platform/core/TextCodes.h"
#include "platform/core/TextLimit.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>
#include <QStyleHints>
#include <algorithm>

namespace platform {

namespace {

// QLineEdit measures its whole text at every paint (some 2,400 instructions a
// character), and a blinking caret repaints the field twice a second: with
// the longest text a field holds that alone would take a good part of a core.
// Past the length whose paint takes about a frame, the caret stays steady.
constexpr qsizetype kSteadyCaretLength = 20'000;

} // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent), RectControl(this) {
    setMaxLength(kTextCeiling);
    acceptForeignTextDrops();
    connect(this, &QLineEdit::textChanged, this, &TextField::updateCaretBlink);
}

TextField::~TextField() {
    // Deleted with the focus, the field gets no focus-out of its own.
    if (flashTime_)
        QGuiApplication::styleHints()->setCursorFlashTime(*flashTime_);
}

const PropertyTable& TextField::propertyTable() const {
    static const PropertyTable table(kTextFieldProperties);
    return table;
}

bool TextField::acceptsEvent(EventId event) const {
    return event == EventId::KeyDown;
}

void TextField::SetText(const QString& text) {
    // QLineEdit::setText moves the caret to the end and drops the selection
    // and the undo history even when the text stays the same.
    const qsizetype kept = fittingLength(text, maxLength());
    if (QStringView(text).left(kept) == QLineEdit::text())
        return;
    setText(text.left(kept));
}

void TextField::SetPassword(bool password) {
    setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::SetLimitText(std::int32_t limit) {
    limitText_ = limit;
    const int length = textLimitFor(limit);
    // The line edit would cut its text at the new limit itself, whatever
    // character is there.
    if (text().size() > length)
        setText(text().left(fittingLength(text(), length)));
    setMaxLength(length);
}

qsizetype TextField::roomBesidesSelection() const {
    return maxLength() - (text().size() - selectionLength());
}

void TextField::SetAlignment(std::int32_t alignment) {
    alignment_ = alignment;
    setAlignment(horizontalAlignment(alignment) | Qt::AlignVCenter);
}

void TextField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    updateCaretBlink();
}

void TextField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    updateCaretBlink();
}

// Only the field with the focus shows a caret, so the application's flash
// time is this field's alone while it has the focus.
void TextField::updateCaretBlink() {
    const bool steady = hasFocus() && text().size() > kSteadyCaretLength;
    QStyleHints* hints = QGuiApplication::styleHints();
    if (steady && !flashTime_) {
        flashTime_ = hints->cursorFlashTime();
        hints->setCursorFlashTime(0);
    } else if (!steady && flashTime_) {
        hints->setCursorFlashTime(*flashTime_);
        flashTime_.reset();
    }
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (const std::shared_ptr<Delegate> delegate = eventHandler(EventId::KeyDown)) {
        const QPointer<TextField> self(this);
        // A handler that fails has consumed the key: the application is ending.
        bool consumed = true;
        RuntimeCallHandler([&] { consumed = delegate->invokeKeyDown(this, event->text()); }, this);
        if (!self)
            return;
        if (consumed) {
            event->accept();
            return;
        }
    }
    if (pasteOnKey(this, event))
        return;
    // A key's text goes in as Qt's own line edit puts it in, over the
    // selection; only the cut at the limit is whole characters here.
    const QString typed = event->text();
    const qsizetype room = roomBesidesSelection();
    const qsizetype fits = fittingLength(typed, room);
    if (!isReadOnly() && fits < std::min(typed.size(), room)) {
        insert(typed.left(fits));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::inputMethodEvent(QInputMethodEvent* event) {
    const QString committed = event->commitString();
    if (committed.isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The commit replaces the selection, and the stretch the event names
    // around the caret, before it goes in.
    qsizetype kept = text().size() - selectionLength();
    const qsizetype caret = std::max<qsizetype>(
        (hasSelectedText() ? selectionStart() : cursorPosition()) + event->replacementStart(), 0);
    kept -= std::clamp<qsizetype>(kept - caret, 0, event->replacementLength());
    const qsizetype room = maxLength() - kept;
    const qsizetype fits = fittingLength(committed, room);
    if (fits >= std::min(committed.size(), room)) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent whole(event->preeditString(), event->attributes());
    whole.setCommitString(committed.left(fits), event->replacementStart(),
                          event->replacementLength());
    QLineEdit::inputMethodEvent(&whole);
    event->setAccepted(whole.isAccepted());
}

void TextField::mouseReleaseEvent(QMouseEvent* event) {
    if (!pasteOnMiddleRelease(this, event))
        QLineEdit::mouseReleaseEvent(event);
}

void TextField::contextMenuEvent(QContextMenuEvent* event) {
    showEditContextMenu(this, event->globalPos());
    event->accept();
}

void TextField::dropEvent(QDropEvent* event) {
    // Qt would read another program's data here, and wait for it.
    if (isForeign(event->mimeData()) && readsForeignDataInBackground()) {
        event->ignore();
        return;
    }
    // Qt's line edit drops at the pointer, with no selection left to replace.
    const QString dropped = event->mimeData()->text();
    const qsizetype room = maxLength() - text().size();
    const qsizetype fits = fittingLength(dropped, room);
    // A drop is an undo step of its own, as a paste is.
    startUndoStep(*this);
    if (isReadOnly() || fits >= std::min(dropped.size(), room)) {
        QLineEdit::dropEvent(event);
    } else {
        QMimeData whole;
        whole.setText(dropped.left(fits));
        QDropEvent cut(event->position(), event->possibleActions(), &whole, event->buttons(),
                       event->modifiers(), event->type());
        cut.setDropAction(event->dropAction());
        QLineEdit::dropEvent(&cut);
        event->setDropAction(cut.dropAction());
        event->setAccepted(cut.isAccepted());
    }
    startUndoStep(*this);
}

} // namespace platform
