/*
 * Checks each condition for binding an event to a delegate and stores the binding only once all
 * the checks pass. The first failing check throws, so a failed call binds nothing.
 */
#include "platform/Events.h"

#include "platform/Delegate.h"
#include "platform/RectControl.h"
#include "platform/core/Exceptions.h"

namespace platform {

namespace {

// The delegate's function variant must hold the alternative the event calls: ActionFunction for
// Action, KeyDownFunction for KeyDown.
bool fits(EventId event, const Delegate& delegate) {
    switch (event) {
    case EventId::Action:
        return std::holds_alternative<ActionFunction>(delegate.function());
    case EventId::KeyDown:
        return std::holds_alternative<KeyDownFunction>(delegate.function());
    }
    return false;
}

// For example, Action on a control named "OK" gives: event 15 of "OK".
std::string describe(EventId event, const RectControl& control) {
    return "event " + std::to_string(static_cast<int>(event)) + " of \"" +
           control.Name().toStdString() + "\"";
}

} // namespace

void RuntimeAddEventHandler(RectControl* control, EventId event,
                            std::shared_ptr<Delegate> delegate) {
    if (!control)
        throw NilObjectException("cannot bind an event of a nil control");
    if (!delegate)
        throw NilObjectException("cannot bind " + describe(event, *control) + " to a nil delegate");
    if (!control->acceptsEvent(event))
        throw RuntimeException("the control has no " + describe(event, *control));
    if (!fits(event, *delegate))
        throw RuntimeException("the delegate \"" + delegate->signature().toStdString() +
                               "\" does not fit " + describe(event, *control));
    // A second binding throws rather than replacing the first.
    if (control->eventHandler(event))
        throw RuntimeException(describe(event, *control) + " is already bound");
    control->bindEventHandler(event, std::move(delegate));
}

} // namespace platform
