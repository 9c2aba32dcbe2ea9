#pragma once
// What start-up can tell about the display. Qt finds its platform plugins,
// connects and gives up by itself (its fatal message, caught by
// StartupMessages), so the probe does no work that Qt does anyway:
//  - before Qt starts, it only checks what costs nothing and keeps from Qt
//    what would crash or block it: the platform list Qt will use, whether
//    DISPLAY names a display at all, the screen number as written, and the X
//    authority file, read here within a bound and handed to Qt's connection
//    as exactly the bytes that were read;
//  - when Qt has given up, or has not finished starting in time, it looks at
//    the display once more, within the same time limit, on that path alone,
//    to say why in one line.
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QByteArray>

namespace platform {

// How long start-up waits on the display: for the application object to be
// built (Qt's connection and its first requests), and after that for each
// round trip until the first window is shown.
inline constexpr std::chrono::seconds kDisplayAnswerLimit{10};
// libX11 reads the X authority file whole at every connection; a real one
// holds a few entries of some dozen bytes each.
inline constexpr std::size_t kMaxAuthorityFileSize = std::size_t{1} << 20;
// Room for any display name and most paths, and the line stays short.
inline constexpr std::size_t kMaxQuotedLength = 100;
// What an X server gives as its reason for refusing the login, or Qt as its
// reason for giving up, is quoted on one line of printable ASCII, cut after
// this many characters.
inline constexpr std::size_t kMaxReasonLength = 200;
// X counts a server's screens in one byte: a screen number is below this.
inline constexpr int kMaxXScreens = 256;

// A value from the environment as it may be quoted in a one-line message:
// control characters, backslashes and bytes beyond ASCII escaped ("\n",
// "\x1b"), cut after kMaxQuotedLength bytes with "...".
std::string printableValue(std::string_view value);

struct XDisplayCheck;

class DisplayProbe {
public:
    using Clock = std::chrono::steady_clock;

    DisplayProbe();
    // Gives XAUTHORITY back (see restoreAuthority).
    ~DisplayProbe();
    DisplayProbe(const DisplayProbe&) = delete;
    DisplayProbe& operator=(const DisplayProbe&) = delete;

    // Before Qt starts. Empty when Qt may try the platforms of
    // platformList(); otherwise why none can start, in one line. The list is
    // Qt's own: the ';'-separated entries of QT_QPA_PLATFORM, or else "xcb"
    // with "wayland" put first by WAYLAND_DISPLAY or
    // XDG_SESSION_TYPE=wayland. An xcb entry is kept from Qt when DISPLAY is
    // empty or unset, when its screen is not written as a plain number below
    // kMaxXScreens (libxcb wraps or negates other numbers, and Qt crashes on
    // them), or when the X authority file (XAUTHORITY, else ~/.Xauthority)
    // is no regular file, cannot be read or is larger than
    // kMaxAuthorityFileSize. Otherwise XAUTHORITY names a sealed copy of
    // what was read, until restoreAuthority(): a file that changes meanwhile
    // cannot block Qt's connection.
    std::string missingDisplayReason();

    // After an empty reason: the entries Qt is to try, for QGuiApplication's
    // -platform argument.
    const std::string& platformList() const { return platformList_; }
    // The X server Qt will connect to ("the X server at DISPLAY=:1"), when
    // an xcb entry is in the list; empty otherwise.
    const std::string& xServerDescription() const { return xServerDescription_; }
    // What the player asked for ("QT_QPA_PLATFORM=eglfs", or the display
    // variables behind Qt's default list).
    const std::string& askedPlatform() const { return askedPlatform_; }

    // XAUTHORITY as it was, once Qt has made its connection (unless a look
    // at the display was started, which may still be reading it).
    void restoreAuthority();

    // Where libxcb's refusal text arrives while Qt starts (a descriptor of
    // the held stderr, see StartupMessages); the probe closes it.
    void setRefusalSource(int descriptor);

    // Qt has not finished starting yet: begins the look at the X display on
    // a connection of its own, to end by `deadline` (once; later calls
    // reuse it). Nothing to do without an xcb entry.
    void startDisplayCheck(Clock::time_point deadline);
    // Qt gave up while starting, with `fatalMessage`: why, in one line. The
    // look at the display ends by `deadline`.
    std::string failureReason(std::string_view fatalMessage, Clock::time_point deadline);
    // Qt did not finish starting by the deadline: why, in one line.
    std::string lateReason(Clock::time_point deadline);

private:
    struct Entry {
        std::string text;    // as written
        std::string name;    // as Qt looks it up, lower-case
        std::string problem; // why it is kept from Qt; empty when handed on
    };

    std::string composeReason(const std::vector<std::string>& installed, bool qtTried,
                              Clock::time_point deadline);
    std::string checkXcbBeforeQt();
    std::string xProblemAfterQt(Clock::time_point deadline);
    std::string what(const Entry& entry) const;
    void handAuthorityToQt(const std::string& contents);

    std::vector<Entry> entries_;
    bool fromVariable_ = false; // QT_QPA_PLATFORM
    std::string variable_;
    std::string display_;
    int screen_ = 0;
    std::string platformList_;
    std::string xServerDescription_;
    std::string askedPlatform_;
    std::optional<QByteArray> savedAuthority_; // XAUTHORITY before, when changed
    bool authorityChanged_ = false;
    int authorityCopy_ = -1;

    std::mutex checkMutex_;
    std::shared_ptr<XDisplayCheck> check_;
    int refusalSource_ = -1;
};

} // namespace platform
