#pragma once
// Whether a window can be opened at all. Qt aborts the process when its
// platform plugin finds no display, so the runtime asks first and can then
// say so in one line and fail normally.
#include <string>

namespace platform {

// Empty when a display looks reachable (or the platform chosen through
// QT_QPA_PLATFORM needs none); otherwise why not, in a few words.
std::string missingDisplayReason();

} // namespace platform
