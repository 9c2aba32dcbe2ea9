#pragma once
// Whether a window can be opened at all. Qt aborts the process when its
// platform plugin cannot open the display, so the runtime asks first and can
// then say so in one line and fail normally.
#include <string>

namespace platform {

// Empty when a display can be used (or the platform chosen through
// QT_QPA_PLATFORM needs none); otherwise why not, in one line. An X display
// is opened as Qt will open it, in a child process and for at most a few
// seconds: nobody answering, a refused login and a missing screen all count.
std::string missingDisplayReason();

} // namespace platform
