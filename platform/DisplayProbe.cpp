#include "platform/DisplayProbe.h"

#include <QString>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <cstddef>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace platform {

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
namespace {

// Connects to a Unix socket by path; a leading '@' names the abstract
// namespace, where X servers on Linux listen too.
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

// An X display "[host]:N[.screen]" on this machine is reachable when its
// socket accepts a connection. A display on another host is not probed: a
// network connection could take long to fail, and Qt will tell then.
bool xDisplayReachable(std::string_view display) {
    const auto colon = display.rfind(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view host = display.substr(0, colon);
    if (!host.empty() && host != "unix")
        return true;
    std::string_view number = display.substr(colon + 1);
    number = number.substr(0, number.find('.'));
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    const std::string socket = "/tmp/.X11-unix/X" + std::string(number);
    return canConnect(socket) || canConnect("@" + socket);
}

bool waylandDisplayReachable(const std::string& display) {
    if (!display.empty() && display.front() == '/')
        return canConnect(display);
    const std::string runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
    return !runtimeDir.empty() && canConnect(runtimeDir + "/" + display);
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
    if (!x.empty() && xDisplayReachable(x))
        return {};
    if (x.empty() && wayland.empty())
        return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return "no display answers at " + (x.empty() ? "WAYLAND_DISPLAY=" + wayland : "DISPLAY=" + x);
}
#else
std::string missingDisplayReason() {
    return {};
}
#endif

} // namespace platform
