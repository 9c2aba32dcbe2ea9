#pragma once
// Binding a control's event to a delegate. Every bound handler runs through
// the runtime's exception handling (RuntimeCallHandler).
#include <memory>

namespace platform {

class Delegate;
class RectControl;

enum class EventId {
    KeyDown = 13, // TextField: a key, before the field handles it; the handler returns bool
    Action = 15,  // PushButton: a click
};

// Binds the delegate to that event of the control. Throws NilObjectException
// for a nil control or delegate, and RuntimeException when the control has
// no such event, the delegate's function does not fit the event, or the
// event is already bound.
void RuntimeAddEventHandler(RectControl* control, EventId event,
                            std::shared_ptr<Delegate> delegate);

} // namespace platform
