#include "platform/DisplayProbe.h"

#include <QString>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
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

// Opens an X connection the way Qt's xcb platform does and says what stops
// it, or nothing. libxcb writes a server's refusal to stderr itself; the
// caller points stderr at `refusal`, a non-blocking pipe read here.
std::string xConnectionProblem(const std::string& display, int refusal) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display.c_str(), &screen);
    const int error = xcb_connection_has_error(connection);
    int roots = 0;
    if (error == 0)
        roots = xcb_setup_roots_length(xcb_get_setup(connection));
    xcb_disconnect(connection);

    if (error == XCB_CONN_CLOSED_PARSE_ERR)
        return noAnswer(display) + " (not an X display name)";
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN || (error == 0 && screen >= roots)) {
        char* host = nullptr;
        int number = 0;
        if (xcb_parse_display(display.c_str(), &host, &number, &screen) != 0)
            std::free(host);
        return "the X server at DISPLAY=" + display + " has no screen " + std::to_string(screen);
    }
    if (error == 0)
        return {};
    char said[512];
    const ssize_t length = ::read(refusal, said, sizeof said);
    const std::string reason =
        oneLine(std::string_view(said, length > 0 ? static_cast<std::size_t>(length) : 0));
    if (!reason.empty())
        return "the X server at DISPLAY=" + display + " refuses the connection: " + reason;
    return noAnswer(display);
}

// Runs xConnectionProblem in a child process: a display that never answers
// cannot hold start-up longer than kXProbeTimeout, and libxcb's own output
// stays out of this process's stderr. Before Qt starts the process has a
// single thread, so forking is safe.
std::string xDisplayProblem(const std::string& display) {
    int result[2];
    int refusal[2];
    if (::pipe2(result, O_CLOEXEC) != 0)
        return {}; // cannot probe: let Qt try
    if (::pipe2(refusal, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::close(result[0]);
        ::close(result[1]);
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(result[0]);
        ::dup2(refusal[1], STDERR_FILENO);
        // '+' then the problem, or '+' alone when the display is usable.
        const std::string answer = "+" + xConnectionProblem(display, refusal[0]);
        std::size_t written = 0;
        while (written < answer.size()) {
            const ssize_t n = ::write(result[1], answer.data() + written, answer.size() - written);
            if (n <= 0 && errno != EINTR)
                break;
            written += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        ::_exit(0);
    }
    ::close(result[1]);
    ::close(refusal[0]);
    ::close(refusal[1]);
    if (child < 0) {
        ::close(result[0]);
        return {};
    }

    std::string answer;
    bool finished = false;
    const auto deadline = std::chrono::steady_clock::now() + kXProbeTimeout;
    while (!finished) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd ready{result[0], POLLIN, 0};
        const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            break;
        char buffer[512];
        const ssize_t n = ::read(result[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            finished = true;
        else if (answer.size() < 4096)
            answer.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(result[0]);
    if (!finished)
        ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }

    if (!finished)
        return noAnswer(display) + " (no reply within " + std::to_string(kXProbeTimeout.count()) +
               " s)";
    if (answer.empty() || answer.front() != '+')
        return noAnswer(display) + " (the probe failed)";
    return answer.substr(1);
}

} // namespace

std::string missingDisplayReason() {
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
std::string missingDisplayReason() {
    return {};
}
#endif

} // namespace platform
