/*
 * A QPushButton that is also a RectControl. A click reaches raiseAction, which runs the Action
 * delegate through RuntimeCallHandler. The property table is built once and shared by all buttons.
 */
#include "platform/PushButton.h"

#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/Runtime.h"

namespace platform {

PushButton::PushButton(QWidget* parent) : QPushButton(parent), RectControl(this) {
    connect(this, &QPushButton::clicked, this, [this] { raiseAction(); });
}

const PropertyTable& PushButton::propertyTable() const {
    // A function-local static is built on the first call and then returned to every button.
    static const PropertyTable table(kPushButtonProperties);
    return table;
}

bool PushButton::acceptsEvent(EventId event) const {
    return event == EventId::Action;
}

void PushButton::SetCaption(const QString& caption) {
    caption_ = caption;
    QString shown = caption;
    // Each "&" is doubled so that Qt shows it literally and takes no mnemonic from it: "Save &
    // Quit" is shown through "Save && Quit", while caption_ keeps the text as given.
    setText(shown.replace(QLatin1Char('&'), QLatin1String("&&")));
}

void PushButton::SetDefault(bool isDefaultButton) {
    setDefault(isDefaultButton);
}

void PushButton::raiseAction() {
    // Holding the delegate keeps it alive should the handler rebind.
    if (const std::shared_ptr<Delegate> delegate = eventHandler(EventId::Action))
        RuntimeCallHandler([&] { delegate->invokeAction(this); }, this);
}

} // namespace platform
