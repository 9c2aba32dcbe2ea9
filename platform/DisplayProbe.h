#pragma once
// Whether a window can be opened at all. Qt aborts the process when none of
// its platform plugins can start, so the runtime asks first and can then say
// so in one line and fail normally.
#include <chrono>
#include <string>
#include <string_view>

struct xcb_connection_t;

namespace platform {

// How long start-up waits for a display server to answer: to take the
// connection, and later each round trip until the first window is shown.
inline constexpr std::chrono::seconds kDisplayAnswerLimit{10};

// A value from the environment as it may be quoted in a one-line message:
// control characters, backslashes and bytes beyond ASCII escaped ("\n",
// "\x1b"), cut after 100 bytes with "...".
std::string printableValue(std::string_view value);

class DisplayProbe {
public:
    DisplayProbe();
    // Closes the probe's X connection unless it was taken.
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // Empty when Qt will find a platform that works; otherwise why not, in one
    // line. The platforms are tried as Qt tries them: the ';'-separated
    // names of QT_QPA_PLATFORM, or else "xcb" with "wayland" put first by
    // WAYLAND_DISPLAY or XDG_SESSION_TYPE=wayland; a name without an
    // installed plugin is skipped. xcb is opened as Qt will open it, waiting
    // kDisplayAnswerLimit at most: nobody answering, a refused login, a
    // missing screen and an unusable authority file all count. A Wayland
    // platform needs its socket to take a connection; any other installed
    // plugin is taken as it is.
    // A usable X connection stays open while the probe lives (or until it is
    // taken): an X server that loses its last client resets itself, and Qt
    // connecting during the reset would fail.
    std::string missingDisplayReason();

    // After an empty reason: the entries of the platform list from the one
    // found working to the end, for QGuiApplication's -platform argument, so
    // that Qt neither retries a platform that failed here (a server that
    // never answers would hold it for ever) nor starts anywhere else.
    const std::string& platformList() const { return platformList_; }

    // The kept X connection, when xcb is the platform found; the caller
    // closes it. Null otherwise.
    xcb_connection_t* takeConnection();
    // The X server that connection reaches, as a one-line message names it
    // ("the X server at DISPLAY=:1").
    const std::string& xServerDescription() const { return xServerDescription_; }

private:
    std::string xDisplayProblem(const std::string& display);

    xcb_connection_t* connection_ = nullptr;
    std::string platformList_;
    std::string xServerDescription_;
};

} // namespace platform
