#include "platform/x11/DisplayProbe.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace platform {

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

namespace {

// The first read of the authority file, and each step it grows by at
// least: whole pages, as some files of /proc take reads only in multiples
// of their record size.
constexpr std::size_t kAuthorityReadStep = 4096;
// Qt's own words when every platform of its list failed; the message goes
// on with the names of the installed plugins.
constexpr std::string_view kQtFoundNoPlatform = "no Qt platform plugin could be initialized";
constexpr std::string_view kQtInstalledPlatforms = "Available platform plugins are: ";

std::string seconds(std::chrono::seconds limit) {
    return std::to_string(limit.count()) + " s";
}

// Printable ASCII on one line, at most kMaxReasonLength characters: what an
// X server or Qt says on failing is foreign text.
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
// number below kMaxXScreens. libxcb reads the number into an int, wrapping
// or going negative, and Qt trusts what it gets.
std::optional<int> screenIndex(std::string_view text) {
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value >= kMaxXScreens) // so value never grows far
            return std::nullopt;
    }
    return value;
}

std::string hasNoScreen(const std::string& display) {
    const std::string_view screen = screenText(display);
    return xServer(display) + " has no screen " +
           (screen.empty() ? std::string("0") : printableValue(screen));
}

// The authority file libX11 reads, as it finds it: XAUTHORITY when set
// (empty: none), else ~/.Xauthority.
struct AuthorityFile {
    std::string path;
    std::string named; // as a one-line message names it
};

AuthorityFile authorityFile() {
    if (qEnvironmentVariableIsSet("XAUTHORITY")) {
        const std::string path = qgetenv("XAUTHORITY").toStdString();
        return {path, "XAUTHORITY=" + printableValue(path)};
    }
    if (qEnvironmentVariableIsSet("HOME")) {
        const std::string path = qgetenv("HOME").toStdString() + "/.Xauthority";
        return {path, printableValue(path)};
    }
    return {};
}

// Reads the authority file as pictures are read: room for its measured
// size first, then growing steps, never past the limit and one step. A
// FIFO would block libX11 and /dev/zero never ends; a file that cannot be
// opened is no file (no cookie is offered, and the server decides).
std::string readAuthority(const AuthorityFile& file, std::string& contents) {
    contents.clear();
    const int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return {};
    std::string problem;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        problem = "the X authority file " + file.named + " is not a regular file";
    } else {
        const auto measured = static_cast<std::size_t>(std::max<off_t>(status.st_size, 0));
        const std::size_t ceiling = kMaxAuthorityFileSize + kAuthorityReadStep;
        std::size_t room = std::min(ceiling, (measured / kAuthorityReadStep + 1) *
                                                 kAuthorityReadStep); // at least one more
        contents.resize(room);
        std::size_t used = 0;
        for (;;) {
            const ssize_t got = ::read(fd, contents.data() + used, room - used);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                problem = "the X authority file " + file.named + " cannot be read (" +
                          std::strerror(errno) + ")";
                break;
            }
            if (got == 0)
                break;
            used += static_cast<std::size_t>(got);
            if (used > kMaxAuthorityFileSize) {
                problem = "the X authority file " + file.named + " is larger than 1 MiB";
                break;
            }
            if (used == room) {
                room = std::min(ceiling, std::max(2 * room, room + kAuthorityReadStep));
                contents.resize(room);
            }
        }
        contents.resize(problem.empty() ? used : 0);
    }
    ::close(fd);
    return problem;
}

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

// The name Qt looks an entry up by: its first non-empty ':'-separated part,
// read as Latin-1 and lower-cased, as QGuiApplication reads it.
std::string platformName(std::string_view entry) {
    const QStringList parts =
        QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size()))
            .split(u':', Qt::SkipEmptyParts);
    return parts.isEmpty() ? std::string() : parts.first().toLower().toStdString();
}

// The platform names of the installed plugins, as Qt lists them in the
// fatal message it gives when no platform of its list could start.
std::vector<std::string> installedPlatforms(std::string_view fatalMessage) {
    std::vector<std::string> names;
    const std::size_t start = fatalMessage.find(kQtInstalledPlatforms);
    if (start == std::string_view::npos)
        return names;
    std::string_view rest = fatalMessage.substr(start + kQtInstalledPlatforms.size());
    rest = rest.substr(0, rest.find('\n'));
    if (!rest.empty() && rest.back() == '.')
        rest.remove_suffix(1);
    while (!rest.empty()) {
        const std::size_t end = rest.find(", ");
        names.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
    }
    return names;
}

} // namespace

// A look at an X display on a connection of its own, made on a thread of
// its own: connect, then one round trip. The thread may outlive the wait
// for it when the server never answers; it then ends when it can, closing
// what it got.
struct XDisplayCheck {
    enum class Stage { Connecting, RoundTrip, Done };
    std::mutex mutex;
    std::condition_variable changed;
    Stage stage = Stage::Connecting;
    std::string problem; // once Done; empty when the server answered both

    // What was found by `deadline`.
    std::string resultBy(DisplayProbe::Clock::time_point deadline, const std::string& display) {
        std::unique_lock lock(mutex);
        changed.wait_until(lock, deadline, [&] { return stage == Stage::Done; });
        if (stage == Stage::Connecting)
            return noAnswer(display) + " (no reply within " + seconds(kDisplayAnswerLimit) + ")";
        if (stage == Stage::RoundTrip)
            return xServer(display) + " stopped answering (no reply within " +
                   seconds(kDisplayAnswerLimit) + ")";
        return problem;
    }

    void advance(Stage next, std::string found = {}) {
        const std::lock_guard lock(mutex);
        stage = next;
        problem = std::move(found);
        changed.notify_all();
    }
};

namespace {

// What libxcb wrote to the held stderr since `from`: a server's refusal.
std::string refusalSince(int source, off_t from) {
    struct stat status {};
    if (source < 0 || ::fstat(source, &status) != 0 || status.st_size <= from)
        return {};
    char said[512];
    const ssize_t length = ::pread(source, said, sizeof said, from);
    return oneLine(std::string_view(said, length > 0 ? static_cast<std::size_t>(length) : 0));
}

off_t heldSize(int source) {
    struct stat status {};
    return source >= 0 && ::fstat(source, &status) == 0 ? status.st_size : 0;
}

// An X server whose last client leaves resets itself, and refuses new
// connections for a moment while it does: Qt's failed connection may have
// been that last client. A connection that fails without a word from the
// server is tried again for this long.
constexpr std::chrono::milliseconds kServerResetWait{1000};
constexpr std::chrono::milliseconds kRetryPause{25};

// Connects as Qt does, trying again while the server may be resetting.
xcb_connection_t* connectAfterReset(const std::string& display, int refusalSource, off_t before,
                                    DisplayProbe::Clock::time_point deadline) {
    const auto until = std::min(deadline, DisplayProbe::Clock::now() + kServerResetWait);
    for (;;) {
        xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(connection) != XCB_CONN_ERROR ||
            heldSize(refusalSource) > before || DisplayProbe::Clock::now() + kRetryPause >= until)
            return connection;
        xcb_disconnect(connection);
        std::this_thread::sleep_for(kRetryPause);
    }
}

void checkXDisplay(const std::shared_ptr<XDisplayCheck>& check, const std::string& display,
                   int screen, int refusalSource, DisplayProbe::Clock::time_point deadline) {
    const off_t before = heldSize(refusalSource);
    xcb_connection_t* connection = connectAfterReset(display, refusalSource, before, deadline);
    const int error = xcb_connection_has_error(connection);
    std::string problem;
    if (error == XCB_CONN_CLOSED_PARSE_ERR) {
        problem = noAnswer(display) + " (not an X display name)";
    } else if (error == XCB_CONN_CLOSED_INVALID_SCREEN ||
               (error == 0 && screen >= xcb_setup_roots_length(xcb_get_setup(connection)))) {
        problem = hasNoScreen(display);
    } else if (error != 0) {
        const std::string reason = refusalSince(refusalSource, before);
        problem = reason.empty() ? noAnswer(display)
                                 : xServer(display) + " refuses the connection: " + reason;
    }
    if (refusalSource >= 0)
        ::close(refusalSource);
    if (!problem.empty()) {
        xcb_disconnect(connection);
        check->advance(XDisplayCheck::Stage::Done, std::move(problem));
        return;
    }
    check->advance(XDisplayCheck::Stage::RoundTrip);
    const unsigned int sequence = xcb_get_input_focus(connection).sequence;
    xcb_flush(connection);
    const int fd = xcb_get_file_descriptor(connection);
    for (;;) {
        void* reply = nullptr;
        xcb_generic_error_t* replyError = nullptr;
        const bool arrived = xcb_poll_for_reply(connection, sequence, &reply, &replyError) != 0;
        std::free(reply);
        std::free(replyError);
        if (xcb_connection_has_error(connection)) {
            check->advance(XDisplayCheck::Stage::Done, xServer(display) + " closed the connection");
            break;
        }
        if (arrived) {
            check->advance(XDisplayCheck::Stage::Done);
            break;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - DisplayProbe::Clock::now())
                .count();
        if (left <= 0)
            break; // the stage stays RoundTrip: the server stopped answering
        pollfd ready{fd, POLLIN, 0};
        ::poll(&ready, 1, static_cast<int>(std::min<long long>(left, 60'000)));
    }
    xcb_disconnect(connection);
}

} // namespace

DisplayProbe::DisplayProbe() = default;

DisplayProbe::~DisplayProbe() {
    restoreAuthority();
    if (refusalSource_ >= 0)
        ::close(refusalSource_);
}

// Qt's X connection reads XAUTHORITY when it connects; naming a sealed
// memory copy of what was read here keeps a file that changes meanwhile
// (grows, turns into a FIFO) from blocking it. When the copy cannot be made
// or reached through /proc, the file stays named as it was: it was found
// fit a moment ago.
void DisplayProbe::handAuthorityToQt(const std::string& contents) {
    const int copy = ::memfd_create("xauthority", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0)
        return;
    const std::string path = "/proc/self/fd/" + std::to_string(copy);
    struct stat own {};
    struct stat named {};
    const bool written =
        ::write(copy, contents.data(), contents.size()) == static_cast<ssize_t>(contents.size());
    if (!written ||
        ::fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0 ||
        ::fstat(copy, &own) != 0 || ::stat(path.c_str(), &named) != 0 ||
        own.st_ino != named.st_ino || own.st_dev != named.st_dev) {
        ::close(copy);
        return;
    }
    if (qEnvironmentVariableIsSet("XAUTHORITY"))
        savedAuthority_ = qgetenv("XAUTHORITY");
    else
        savedAuthority_.reset();
    qputenv("XAUTHORITY", QByteArray::fromStdString(path));
    authorityChanged_ = true;
    authorityCopy_ = copy;
}

void DisplayProbe::restoreAuthority() {
    if (!authorityChanged_)
        return;
    {
        // A look at the display may be connecting on its thread, reading
        // XAUTHORITY: the copy then stays named for the run.
        const std::lock_guard lock(checkMutex_);
        if (check_)
            return;
    }
    if (savedAuthority_)
        qputenv("XAUTHORITY", *savedAuthority_);
    else
        qunsetenv("XAUTHORITY");
    authorityChanged_ = false;
    ::close(authorityCopy_);
    authorityCopy_ = -1;
}

void DisplayProbe::setRefusalSource(int descriptor) {
    const std::lock_guard lock(checkMutex_);
    if (refusalSource_ >= 0)
        ::close(refusalSource_);
    refusalSource_ = descriptor;
}

std::string DisplayProbe::what(const Entry& entry) const {
    if (fromVariable_ && entries_.size() == 1)
        return "QT_QPA_PLATFORM=" + printableValue(variable_);
    if (fromVariable_)
        return printableValue(entry.name) + " (QT_QPA_PLATFORM=" + printableValue(variable_) + ")";
    if (entry.name.starts_with("wayland"))
        return qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
                   ? "Wayland (WAYLAND_DISPLAY=" +
                         printableValue(qgetenv("WAYLAND_DISPLAY").toStdString()) + ")"
                   : std::string("Wayland (XDG_SESSION_TYPE=wayland)");
    return entry.name;
}

std::string DisplayProbe::checkXcbBeforeQt() {
    if (display_.empty())
        return qEnvironmentVariableIsSet("DISPLAY") ? "DISPLAY is empty" : "DISPLAY is unset";
    const std::optional<int> screen = screenIndex(screenText(display_));
    if (!screen)
        return hasNoScreen(display_);
    screen_ = *screen;
    const AuthorityFile file = authorityFile();
    if (file.path.empty())
        return {};
    std::string contents;
    std::string problem = readAuthority(file, contents);
    if (problem.empty())
        handAuthorityToQt(contents);
    return problem;
}

std::string DisplayProbe::missingDisplayReason() {
    restoreAuthority();
    entries_.clear();
    platformList_.clear();
    xServerDescription_.clear();
    variable_ = qgetenv("QT_QPA_PLATFORM").toStdString();
    fromVariable_ = !variable_.empty();
    if (fromVariable_) {
        std::string_view rest = variable_;
        while (!rest.empty()) {
            const std::size_t end = rest.find(';');
            if (const std::string_view entry = rest.substr(0, end); !entry.empty())
                entries_.push_back({std::string(entry), platformName(entry), {}});
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        if (entries_.empty())
            return "QT_QPA_PLATFORM=" + printableValue(variable_) + " names no platform";
        askedPlatform_ = "QT_QPA_PLATFORM=" + printableValue(variable_);
    } else {
        entries_.push_back({"xcb", "xcb", {}});
        if (qEnvironmentVariableIsSet("WAYLAND_DISPLAY") ||
            qgetenv("XDG_SESSION_TYPE") == "wayland")
            entries_.insert(entries_.begin(), {"wayland", "wayland", {}});
        askedPlatform_ =
            entries_.size() == 1 ? "the default platform xcb" : "the default platforms wayland;xcb";
    }

    display_ = qgetenv("DISPLAY").toStdString();
    std::optional<std::string> xProblem; // the same for every xcb entry
    for (Entry& entry : entries_) {
        if (entry.name != "xcb")
            continue;
        if (!xProblem)
            xProblem = checkXcbBeforeQt();
        entry.problem = *xProblem;
    }
    for (const Entry& entry : entries_) {
        if (!entry.problem.empty())
            continue;
        if (!platformList_.empty())
            platformList_ += ';';
        platformList_ += entry.text;
        if (entry.name == "xcb")
            xServerDescription_ = xServer(display_);
    }
    if (platformList_.empty())
        return composeReason({}, false, Clock::now());
    return {};
}

void DisplayProbe::startDisplayCheck(Clock::time_point deadline) {
    const std::lock_guard lock(checkMutex_);
    if (check_ || xServerDescription_.empty())
        return;
    check_ = std::make_shared<XDisplayCheck>();
    const int source = refusalSource_ >= 0 ? ::fcntl(refusalSource_, F_DUPFD_CLOEXEC, 0) : -1;
    std::thread(checkXDisplay, check_, display_, screen_, source, deadline).detach();
}

std::string DisplayProbe::xProblemAfterQt(Clock::time_point deadline) {
    startDisplayCheck(deadline);
    std::shared_ptr<XDisplayCheck> check;
    {
        const std::lock_guard lock(checkMutex_);
        check = check_;
    }
    return check ? check->resultBy(deadline, display_) : std::string();
}

// Why no entry could be used, the most telling reason of all: the whole
// story of the default list tells most, then what is wrong with a display
// that was named, then a missing plugin, no display named at all least.
// `installed` and `qtTried`: Qt tried the entries handed to it and gave up
// on each, with these plugins installed.
std::string DisplayProbe::composeReason(const std::vector<std::string>& installed, bool qtTried,
                                        Clock::time_point deadline) {
    int bestWeight = -1;
    std::string best;
    const auto note = [&](int weight, std::string text) {
        if (weight > bestWeight) {
            bestWeight = weight;
            best = std::move(text);
        }
    };
    std::string waylandProblem;
    std::optional<std::string> xProblem; // looked at once
    for (const Entry& entry : entries_) {
        const bool isWayland = entry.name.starts_with("wayland");
        if (!entry.problem.empty()) { // an xcb entry kept from Qt
            if (!display_.empty())
                note(2, entry.problem);
            else if (fromVariable_)
                note(0, "no X display (" + entry.problem + ")");
            else if (waylandProblem.empty())
                note(0, "no display (DISPLAY and WAYLAND_DISPLAY are unset)");
            else // the whole default list: Wayland first, then X
                note(3, "no display: " + entry.problem + " and " + waylandProblem);
            continue;
        }
        if (!qtTried)
            continue;
        if (std::find(installed.begin(), installed.end(), entry.name) == installed.end()) {
            std::string problem = "no Qt platform plugin is installed for " + what(entry);
            if (isWayland)
                waylandProblem = problem;
            note(1, std::move(problem));
        } else if (entry.name == "xcb") {
            if (!xProblem)
                xProblem = xProblemAfterQt(deadline);
            note(2, xProblem->empty() ? xServerDescription_ + " answers, but Qt's xcb platform "
                                                              "could not start on it"
                                      : *xProblem);
        } else if (const std::string wayland = qgetenv("WAYLAND_DISPLAY").toStdString();
                   isWayland && !waylandDisplayReachable(wayland.empty() ? "wayland-0" : wayland)) {
            // Qt's Wayland client takes "wayland-0" when none is named.
            waylandProblem = "no Wayland display answers at " +
                             (wayland.empty() ? std::string("wayland-0 (WAYLAND_DISPLAY is unset)")
                                              : "WAYLAND_DISPLAY=" + printableValue(wayland));
            note(2, waylandProblem);
        } else {
            note(2, "the Qt platform plugin for " + what(entry) + " could not start");
        }
    }
    return best;
}

std::string DisplayProbe::failureReason(std::string_view fatalMessage, Clock::time_point deadline) {
    if (fatalMessage.find(kQtFoundNoPlatform) == std::string_view::npos)
        return "the Qt platform plugin for " + askedPlatform_ +
               " gave up: " + oneLine(fatalMessage);
    return composeReason(installedPlatforms(fatalMessage), true, deadline);
}

std::string DisplayProbe::lateReason(Clock::time_point deadline) {
    const std::string late =
        askedPlatform_ + " did not start within " + seconds(kDisplayAnswerLimit);
    if (xServerDescription_.empty())
        return late;
    const std::string problem = xProblemAfterQt(deadline);
    return problem.empty() ? late + ", though " + xServerDescription_ + " answers" : problem;
}

} // namespace platform
