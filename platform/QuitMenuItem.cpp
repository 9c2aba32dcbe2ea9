/*
 * Implements a menu item whose action asks the runtime to end the application.
 */
#include "platform/QuitMenuItem.h"

#include "platform/Runtime.h"

namespace platform {

QuitMenuItem::QuitMenuItem() = default;
QuitMenuItem::~QuitMenuItem() = default;

bool QuitMenuItem::Action() {
    // The loop ends only after running handlers return; an earlier uncaught exception makes the
    // code 1.
    Quit(0);
    return true;
}

} // namespace platform
