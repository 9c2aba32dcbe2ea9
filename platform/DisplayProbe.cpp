#include "platform/DisplayProbe.h"

#include <QString>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace platform {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
namespace {

// A display that accepts the connection but never answers (a stopped
// server, an address that swallows packets) gets this long before start-up
// gives up on it.
constexpr std::chrono::seconds kXProbeTimeout{10};
// What an X server says when it refuses a client is foreign text.
constexpr std::size_t kMaxReasonLength = 200;

// Connects to a Unix socket by path; a leading '@' names the abstract
// namespace.
bool canConnect(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size());
    if (path.front() == '@')
        address.sun_path[0] = '\0';
    else
        length += 1; // the terminating zero of a path name
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0;
    ::close(fd);
    return connected;
}

bool waylandDisplayReachable(const std::string& display) {
    if (!display.empty() && display.front() == '/')
        return canConnect(display);
    const std::string runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
    return !runtimeDir.empty() && canConnect(runtimeDir + "/" + display);
}

// Printable ASCII on one line, at most kMaxReasonLength characters.
std::string oneLine(std::string_view text) {
    std::string line;
    for (const char c : text) {
        if (line.size() >= kMaxReasonLength)
            break;
        const bool printable = c >= ' ' && c <= '~';
        if (printable)
            line += c;
        else if (!line.empty() && line.back() != ' ')
            line += ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

std::string noAnswer(const std::string& display) {
    return "no display answers at DISPLAY=" + display;
}

// One attempt at an X connection, shared with the thread that makes it: the
// thread may outlive the wait for it when the server never answers.
struct XAttempt {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    xcb_connection_t* connection = nullptr;
    int screen = 0;
};

// Reads what libxcb wrote of a server's refusal: printable, on one line.
std::string refusalText(int fd) {
    char said[512];
    const ssize_t length = ::read(fd, said, sizeof said);
    return oneLine(std::string_view(said, length > 0 ? static_cast<std::size_t>(length) : 0));
}

} // namespace

// Opens an X connection the way Qt's xcb platform does and says what stops
// it. The connection is made on a thread of its own, so that a server that
// never answers cannot hold start-up longer than kXProbeTimeout; before Qt
// starts nothing else runs. libxcb writes a server's refusal straight to
// stderr, so stderr goes to a pipe while it connects and the refusal becomes
// part of the one line. A usable connection is kept (see the header).
std::string DisplayProbe::xDisplayProblem(const std::string& display) {
    int refusal[2] = {-1, -1};
    int savedStderr = -1;
    std::fflush(stderr);
    if (::pipe2(refusal, O_CLOEXEC | O_NONBLOCK) == 0) {
        savedStderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (savedStderr < 0 || ::dup2(refusal[1], STDERR_FILENO) < 0) {
            if (savedStderr >= 0)
                ::close(savedStderr);
            savedStderr = -1;
        }
        ::close(refusal[1]);
    }

    auto attempt = std::make_shared<XAttempt>();
    std::thread([attempt, display] {
        int screen = 0;
        xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
        const std::lock_guard lock(attempt->mutex);
        attempt->connection = connection;
        attempt->screen = screen;
        attempt->finished = true;
        attempt->done.notify_all();
    }).detach();
    bool answered = false;
    {
        std::unique_lock lock(attempt->mutex);
        answered = attempt->done.wait_for(lock, kXProbeTimeout, [&] { return attempt->finished; });
    }
    if (savedStderr >= 0) {
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
    }
    const auto closeRefusal = [&] {
        if (refusal[0] >= 0)
            ::close(refusal[0]);
    };
    // Unanswered, the attempt stays with its thread; the process is about to
    // end anyway.
    if (!answered) {
        closeRefusal();
        return noAnswer(display) + " (no reply within " + std::to_string(kXProbeTimeout.count()) +
               " s)";
    }

    xcb_connection_t* connection = attempt->connection;
    int screen = attempt->screen;
    const int error = xcb_connection_has_error(connection);
    const int roots = error == 0 ? xcb_setup_roots_length(xcb_get_setup(connection)) : 0;
    std::string problem;
    if (error == XCB_CONN_CLOSED_PARSE_ERR) {
        problem = noAnswer(display) + " (not an X display name)";
    } else if (error == XCB_CONN_CLOSED_INVALID_SCREEN || (error == 0 && screen >= roots)) {
        char* host = nullptr;
        int number = 0;
        if (xcb_parse_display(display.c_str(), &host, &number, &screen) != 0)
            std::free(host);
        problem = "the X server at DISPLAY=" + display + " has no screen " + std::to_string(screen);
    } else if (error != 0) {
        const std::string reason = refusal[0] >= 0 ? refusalText(refusal[0]) : std::string();
        problem = reason.empty()
                      ? noAnswer(display)
                      : "the X server at DISPLAY=" + display + " refuses the connection: " + reason;
    }
    closeRefusal();
    if (problem.empty())
        connection_ = connection;
    else
        xcb_disconnect(connection);
    return problem;
}

DisplayProbe::DisplayProbe() = default;

DisplayProbe::~DisplayProbe() {
    if (connection_)
        xcb_disconnect(connection_);
}

std::string DisplayProbe::missingDisplayReason() {
    const std::string platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    const std::string x = qEnvironmentVariable("DISPLAY").toStdString();
    const std::string wayland = qEnvironmentVariable("WAYLAND_DISPLAY").toStdString();
    // A platform chosen by name that is not a desktop one (offscreen, vnc...)
    // needs no display; Qt reports a name it does not know.
    if (!platform.empty() && platform.rfind("xcb", 0) != 0 && platform.rfind("wayland", 0) != 0)
        return {};
    if (!wayland.empty() && waylandDisplayReachable(wayland))
        return {};
    if (!x.empty())
        return xDisplayProblem(x);
    if (wayland.empty())
        return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return "no display answers at WAYLAND_DISPLAY=" + wayland;
}
#else
DisplayProbe::DisplayProbe() = default;
DisplayProbe::~DisplayProbe() = default;

std::string DisplayProbe::missingDisplayReason() {
    return {};
}
#endif

} // namespace platform
