#include "platform/TextField.h"

#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/core/PropertyTable.h"
#include "platform/Runtime.h"
#include "platform/core/TextCodes.h"

#include <QKeyEvent>
#include <QPointer>

namespace platform {

namespace {

// QLineEdit's own default length limit.
constexpr int kNoLimit = 32767;

} // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent), RectControl(this) {}

const PropertyTable& TextField::propertyTable() const {
    static const PropertyTable table = PropertyTable::of<TextField>(
        {
            settable<&RectControl::SetTabStop>("TabStop"),
            settable<&TextField::SetBorder>("Border"),
            settable<&TextField::SetPassword>("Password"),
            storedProperty("UseFocusRing", PropertyType::Boolean),
            settable<&RectControl::SetTextColor>("TextColor"),
            settable<&RectControl::SetBackColor>("BackColor"),
            storedProperty("Format", PropertyType::String),
            settable<&TextField::SetCueText>("CueText"),
            settable<&TextField::SetText>("Text"),
            storedProperty("Mask", PropertyType::String),
            settable<&TextField::SetReadOnly>("ReadOnly"),
            settable<&TextField::SetLimitText>("LimitText"),
            storedProperty("AcceptTabs", PropertyType::Boolean),
            settable<&TextField::SetAlignment>("Alignment"),
            storedProperty("AutomaticallyCheckSpelling", PropertyType::Boolean),
            storedProperty("DataSource", PropertyType::String),
            storedProperty("DataField", PropertyType::String),
        },
        &textStyleProperties());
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
    setMaxLength(limit > 0 && limit < kNoLimit ? limit : kNoLimit);
}

void TextField::SetAlignment(std::int32_t alignment) {
    alignment_ = alignment;
    setAlignment(horizontalAlignment(alignment) | Qt::AlignVCenter);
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
