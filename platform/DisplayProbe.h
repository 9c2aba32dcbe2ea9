#pragma once
// Whether a window can be opened at all. Qt aborts the process when its
// platform plugin cannot open the display, so the runtime asks first and can
// then say so in one line and fail normally.
#include <string>

struct xcb_connection_t;

namespace platform {

class DisplayProbe {
public:
    DisplayProbe();
    // Closes the probe's X connection.
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // Empty when a display can be used (or the platform chosen through
    // QT_QPA_PLATFORM needs none); otherwise why not, in one line. An X
    // display is opened as Qt will open it, waiting a few seconds at most:
    // nobody answering, a refused login and a missing screen all count.
    // A usable X connection stays open while the probe lives: an X server
    // that loses its last client resets itself, and Qt connecting during the
    // reset would fail. Keep the probe until Qt has connected.
    std::string missingDisplayReason();

private:
    std::string xDisplayProblem(const std::string& display);

    xcb_connection_t* connection_ = nullptr;
};

} // namespace platform
