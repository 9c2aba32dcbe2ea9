#include "platform/DisplayProbe.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>
#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>
#endif

namespace platform {

namespace {

// Room for any display name and most paths, and the line stays short.
constexpr std::size_t kMaxQuotedLength = 100;

} // namespace

std::string printableValue(std::string_view value) {
    std::string shown;
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        char piece[8] = {c, '\0'};
        if (c == '\\')
            std::strcpy(piece, "\\\\");
        else if (c == '\n')
            std::strcpy(piece, "\\n");
        else if (c == '\r')
            std::strcpy(piece, "\\r");
        else if (c == '\t')
            std::strcpy(piece, "\\t");
        else if (byte < 0x20 || byte >= 0x7f)
            std::snprintf(piece, sizeof piece, "\\x%02x", byte);
        const std::size_t length = std::strlen(piece);
        if (shown.size() + length > kMaxQuotedLength)
            return shown + "...";
        shown.append(piece, length);
    }
    return shown;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
namespace {

// What an X server says when it refuses a client is foreign text.
constexpr std::size_t kMaxReasonLength = 200;
// libX11 reads the whole authority file at every connection; a real one
// holds a few entries of some dozen bytes each.
constexpr off_t kMaxAuthoritySize = off_t{1} << 20;
// The interface every platform plugin of this Qt declares.
constexpr QLatin1StringView
    kPlatformPluginIid("org.qt-project.Qt.QPA.QPlatformIntegrationFactoryInterface.5.3");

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
    return "no display answers at DISPLAY=" + printableValue(display);
}

std::string xServer(const std::string& display) {
    return "the X server at DISPLAY=" + printableValue(display);
}

// The screen part of an X display name as written: what follows the '.'
// after the display number; empty when there is none (screen 0).
std::string_view screenText(std::string_view display) {
    const std::size_t colon = display.rfind(':');
    const std::size_t dot = colon == std::string_view::npos ? colon : display.find('.', colon);
    return dot == std::string_view::npos ? std::string_view() : display.substr(dot + 1);
}

// The screen a display name asks for, when it is written as a plain decimal
// number of one of the server's screens. libxcb reads the number into an
// int, wrapping or going negative, and Qt trusts what it gets.
std::optional<int> screenIndex(std::string_view text, int roots) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value >= roots) // roots is at most 255: value never grows far
            return std::nullopt;
    }
    return text.empty() && roots <= 0 ? std::nullopt : std::optional<int>(value);
}

// libX11 opens the authority file before it connects and reads it to the
// end: a FIFO blocks it, /dev/zero never ends. The file it opens is
// XAUTHORITY when set (empty: none), else ~/.Xauthority.
std::string authorityProblem() {
    std::string path;
    std::string named;
    if (qEnvironmentVariableIsSet("XAUTHORITY")) {
        path = qgetenv("XAUTHORITY").toStdString();
        named = "XAUTHORITY=" + printableValue(path);
    } else if (qEnvironmentVariableIsSet("HOME")) {
        path = qgetenv("HOME").toStdString() + "/.Xauthority";
        named = printableValue(path);
    }
    struct stat status {};
    if (path.empty() || ::stat(path.c_str(), &status) != 0)
        return {}; // no file: no cookie is offered, and the server decides
    if (!S_ISREG(status.st_mode))
        return "the X authority file " + named + " is not a regular file";
    if (status.st_size > kMaxAuthoritySize)
        return "the X authority file " + named + " is larger than 1 MiB";
    return {};
}

// One attempt at an X connection, shared with the thread that makes it: the
// thread may outlive the wait for it when the server never answers, and
// then closes what it got itself.
struct XAttempt {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    xcb_connection_t* connection = nullptr;
};

// Reads what libxcb wrote of a server's refusal: printable, on one line.
std::string refusalText(int fd) {
    char said[512];
    const ssize_t length = ::read(fd, said, sizeof said);
    return oneLine(std::string_view(said, length > 0 ? static_cast<std::size_t>(length) : 0));
}

// Where Qt looks for platform plugins: the "platforms" folder under each
// QT_PLUGIN_PATH entry, under Qt's own plugin folder and beside the
// executable, then QT_QPA_PLATFORM_PLUGIN_PATH itself.
QStringList platformPluginFolders() {
    QStringList folders;
    const QStringList pluginPaths =
        qEnvironmentVariable("QT_PLUGIN_PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
    for (const QString& path : pluginPaths)
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    const QFileInfo executable(QStringLiteral("/proc/self/exe"));
    if (executable.isSymLink())
        folders << QFileInfo(executable.symLinkTarget()).absolutePath() +
                       QStringLiteral("/platforms");
    if (const QString path = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !path.isEmpty())
        folders << path;
    return folders;
}

// The names of the installed platform plugins, read from their metadata
// without loading them.
QStringList installedPlatformNames() {
    QStringList names;
    for (const QString& folder : platformPluginFolders()) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo& file : files) {
            if (!QLibrary::isLibrary(file.fileName()))
                continue;
            const QJsonObject metaData = QPluginLoader(file.absoluteFilePath()).metaData();
            if (metaData.value(QLatin1StringView("IID")).toString() != kPlatformPluginIid)
                continue;
            const QJsonArray keys = metaData.value(QLatin1StringView("MetaData"))
                                        .toObject()
                                        .value(QLatin1StringView("Keys"))
                                        .toArray();
            for (const QJsonValue& key : keys)
                names << key.toString();
        }
    }
    return names;
}

// Qt's list of platforms to try, in order: QT_QPA_PLATFORM split at ';'
// (empty entries dropped, nothing trimmed), or the default "xcb" with
// "wayland" put first when WAYLAND_DISPLAY is set (even empty) or
// XDG_SESSION_TYPE is exactly "wayland". Each entry is "name[:arguments]".
struct PlatformList {
    std::vector<std::string> entries;
    bool fromVariable = false; // QT_QPA_PLATFORM
    std::string variable;
};

PlatformList qtPlatformList() {
    PlatformList list;
    list.variable = qgetenv("QT_QPA_PLATFORM").toStdString();
    if (!list.variable.empty()) {
        list.fromVariable = true;
        std::string_view rest = list.variable;
        while (!rest.empty()) {
            const std::size_t end = rest.find(';');
            if (const std::string_view entry = rest.substr(0, end); !entry.empty())
                list.entries.emplace_back(entry);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        return list;
    }
    list.entries = {"xcb"};
    if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland")
        list.entries.insert(list.entries.begin(), "wayland");
    return list;
}

// The name part of an entry, lower-cased as Qt looks it up.
QString platformName(const std::string& entry) {
    return QString::fromLocal8Bit(entry.substr(0, entry.find(':'))).toLower();
}

// Why a platform cannot be used, and how much the player learns from it:
// the whole story of the default list tells most, then what is wrong with a
// display that was named, then a missing plugin, no display named at all
// least.
struct Problem {
    int weight = -1;
    std::string text;
};

} // namespace

// Opens an X connection the way Qt's xcb platform does and says what stops
// it. The connection is made on a thread of its own, so that a server that
// never answers cannot hold start-up longer than kDisplayAnswerLimit; before
// Qt starts nothing else runs. libxcb writes a server's refusal straight to
// stderr, so stderr goes to a pipe while it connects and the refusal becomes
// part of the one line. A usable connection is kept (see the header).
std::string DisplayProbe::xDisplayProblem(const std::string& display) {
    if (std::string problem = authorityProblem(); !problem.empty())
        return problem;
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
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        const std::lock_guard lock(attempt->mutex);
        if (attempt->abandoned) {
            xcb_disconnect(connection);
            return;
        }
        attempt->connection = connection;
        attempt->finished = true;
        attempt->done.notify_all();
    }).detach();
    bool answered = false;
    {
        std::unique_lock lock(attempt->mutex);
        answered =
            attempt->done.wait_for(lock, kDisplayAnswerLimit, [&] { return attempt->finished; });
        attempt->abandoned = !answered;
    }
    if (savedStderr >= 0) {
        ::dup2(savedStderr, STDERR_FILENO);
        ::close(savedStderr);
    }
    const auto closeRefusal = [&] {
        if (refusal[0] >= 0)
            ::close(refusal[0]);
    };
    if (!answered) {
        closeRefusal();
        return noAnswer(display) + " (no reply within " +
               std::to_string(kDisplayAnswerLimit.count()) + " s)";
    }

    xcb_connection_t* connection = attempt->connection;
    const int error = xcb_connection_has_error(connection);
    const int roots = error == 0 ? xcb_setup_roots_length(xcb_get_setup(connection)) : 0;
    const std::string_view screen = screenText(display);
    std::string problem;
    if (error == XCB_CONN_CLOSED_PARSE_ERR) {
        problem = noAnswer(display) + " (not an X display name)";
    } else if (error == XCB_CONN_CLOSED_INVALID_SCREEN ||
               (error == 0 && !screenIndex(screen, roots))) {
        problem = xServer(display) + " has no screen " +
                  (screen.empty() ? std::string("0") : printableValue(screen));
    } else if (error != 0) {
        const std::string reason = refusal[0] >= 0 ? refusalText(refusal[0]) : std::string();
        problem = reason.empty() ? noAnswer(display)
                                 : xServer(display) + " refuses the connection: " + reason;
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

xcb_connection_t* DisplayProbe::takeConnection() {
    return std::exchange(connection_, nullptr);
}

std::string DisplayProbe::missingDisplayReason() {
    platformList_.clear();
    xServerDescription_.clear();
    if (connection_)
        xcb_disconnect(std::exchange(connection_, nullptr));
    const PlatformList list = qtPlatformList();
    if (list.entries.empty())
        return "QT_QPA_PLATFORM=" + printableValue(list.variable) + " names no platform";
    const QStringList installed = installedPlatformNames();
    const bool xSet = qEnvironmentVariableIsSet("DISPLAY");
    const std::string x = qgetenv("DISPLAY").toStdString();
    const bool waylandSet = qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    const std::string wayland = qgetenv("WAYLAND_DISPLAY").toStdString();

    Problem best;
    const auto note = [&best](int weight, std::string text) {
        if (weight > best.weight)
            best = {weight, std::move(text)};
    };
    std::optional<std::string> xProblem; // the X display is probed once
    std::string waylandProblem;
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        const QString name = platformName(list.entries[i]);
        const bool isWayland = name.startsWith(QLatin1StringView("wayland"));
        if (!installed.contains(name, Qt::CaseInsensitive)) {
            std::string what;
            if (list.fromVariable && list.entries.size() == 1)
                what = "QT_QPA_PLATFORM=" + printableValue(list.variable);
            else if (list.fromVariable)
                what = printableValue(name.toStdString()) +
                       " (QT_QPA_PLATFORM=" + printableValue(list.variable) + ")";
            else if (isWayland)
                what = waylandSet ? "Wayland (WAYLAND_DISPLAY=" + printableValue(wayland) + ")"
                                  : std::string("Wayland (XDG_SESSION_TYPE=wayland)");
            else
                what = name.toStdString();
            std::string problem = "no Qt platform plugin is installed for " + what;
            if (isWayland)
                waylandProblem = problem;
            note(1, std::move(problem));
            continue;
        }
        if (name == QLatin1StringView("xcb")) {
            if (x.empty()) {
                const std::string unset = xSet ? "DISPLAY is empty" : "DISPLAY is unset";
                if (list.fromVariable)
                    note(0, "no X display (" + unset + ")");
                else if (waylandProblem.empty())
                    note(0, "no display (DISPLAY and WAYLAND_DISPLAY are unset)");
                else // the whole default list: Wayland first, then X
                    note(3, "no display: " + unset + " and " + waylandProblem);
                continue;
            }
            if (!xProblem)
                xProblem = xDisplayProblem(x);
            if (!xProblem->empty()) {
                note(2, *xProblem);
                continue;
            }
            xServerDescription_ = xServer(x);
        } else if (isWayland) {
            // Qt's Wayland client takes "wayland-0" when none is named.
            const std::string socket = wayland.empty() ? std::string("wayland-0") : wayland;
            if (!waylandDisplayReachable(socket)) {
                waylandProblem = "no Wayland display answers at " +
                                 (wayland.empty() ? socket + " (WAYLAND_DISPLAY is unset)"
                                                  : "WAYLAND_DISPLAY=" + printableValue(wayland));
                note(2, waylandProblem);
                continue;
            }
        }
        for (std::size_t j = i; j < list.entries.size(); ++j)
            platformList_ += (j > i ? ";" : "") + list.entries[j];
        return {};
    }
    return best.text;
}
#else
DisplayProbe::DisplayProbe() = default;
DisplayProbe::~DisplayProbe() = default;

std::string DisplayProbe::missingDisplayReason() {
    return {};
}

xcb_connection_t* DisplayProbe::takeConnection() {
    return nullptr;
}
#endif

} // namespace platform
