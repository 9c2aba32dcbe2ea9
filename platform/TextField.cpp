#include "platform/TextField.h"

#include "platform/ClassProperties.h"
#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/Runtime.h"
#include "platform/core/TextCodes.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QStyleHints>
#include <limits>

namespace platform {

namespace {

// QLineEdit keeps only 32,767 characters unless told otherwise; a field
// without a limit takes whatever is typed, pasted or set.
constexpr int kNoLimit = std::numeric_limits<int>::max();

// QLineEdit measures its whole text at every paint (some 2,400 instructions a
// character), and a blinking caret repaints the field twice a second: with a
// text of megabytes that alone would keep the game busy. Past the length
// whose paint takes about a frame, the caret stays steady.
constexpr qsizetype kSteadyCaretLength = 20'000;

} // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent), RectControl(this) {
    setMaxLength(kNoLimit);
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
    if (text == QLineEdit::text())
        return;
    setText(text);
}

void TextField::SetPassword(bool password) {
    setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}

void TextField::SetLimitText(std::int32_t limit) {
    limitText_ = limit;
    setMaxLength(limit > 0 ? limit : kNoLimit);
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
        RuntimeCallHandler([&] { consumed = delegate->invokeKeyDown(this, event->text()); });
        if (!self)
            return;
        if (consumed) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace platform
