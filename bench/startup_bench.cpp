// Start-up and shutdown of the game against plain-Qt programs, timed the way
// a window manager sees them, on the X display in DISPLAY (startup.sh starts
// a private Xvfb). Each round starts every program in turn, the order rotated
// from round to round, and for each run:
//   fork      the clock starts; the child gets DISPLAY and no QT_QPA_PLATFORM;
//   mapped    the MapNotify of a top-level window whose _NET_WM_PID is the
//             child's (there is no window manager: the map is of the client's
//             own window, with no reparenting);
//   frame     the window has been drawn all over once: the Damage extension
//             reports each newly drawn part of a top-level window, and the
//             first frame is complete when those parts cover the window;
//   exit      after the first frame the window is asked to close with
//             WM_DELETE_WINDOW, as a window manager's close button does; the
//             clock stops when wait4 returns, which also gives the peak RSS.
// A program that exits non-zero, never maps, never finishes its first frame or
// does not end after the close request fails the whole run.
//
// Usage: startup_bench [--rounds N] [--warmup N] [--timeout SECONDS] [--no-dbus]
//            [--verbose] -- NAME PROGRAM [ARG...] -- NAME PROGRAM [ARG...] ...
// The first program is compared with each of the others: per-round ratios,
// then their median. --verbose also prints every run as it ends.
#include "MachineFacts.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The process environment; childEnvironment copies it, filtered, once for all runs.
extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Where each child's output goes, kept to show when the child fails.
std::string gLogPath;
// The program running now, ended if the harness gives up.
pid_t gChild = -1;

// Reachable from anywhere, including the middle of a run, so it relies on the globals: it kills
// and reaps the running child so no window of it stays on the display, removes the log file, and
// exits with status 1.
[[noreturn]] void fail(const std::string& message) {
    std::fprintf(stderr, "startup_bench: %s\n", message.c_str());
    if (gChild > 0) {
        kill(gChild, SIGKILL);
        waitpid(gChild, nullptr, 0);
    }
    if (!gLogPath.empty())
        unlink(gLogPath.c_str());
    std::exit(1);
}

// Keeps fractions of a millisecond.
double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// ---- D-Bus ----

bool connectsToUnixSocket(const std::string& path, bool abstract) {
    // An abstract socket name starts with a NUL byte, so offset 1 leaves sun_path[0] at the zero
    // the value-initialisation gave it. The size check keeps room for the terminating NUL of a
    // path name. The length passed to connect covers exactly the name, because an abstract name is
    // not NUL-terminated and trailing zeros would count as part of it. The socket is closed at
    // once: only whether something answers is wanted.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    if (path.empty() || path.size() + offset >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0;
    close(fd);
    return connected;
}

// The value of KEY in a D-Bus address entry "unix:path=/x,guid=...".
std::string addressKey(std::string_view entry, std::string_view key) {
    // Example: entry "unix:path=/x,guid=ab", key "path": rest is "path=/x,guid=ab", the first pair
    // "path=/x" is longer than the key, starts with it and has '=' right after it, so "/x" comes
    // back. The '=' check keeps a key such as "pathx" from matching. Empty when there is no colon
    // or no such key.
    const auto colon = entry.find(':');
    if (colon == std::string_view::npos)
        return {};
    std::string_view rest = entry.substr(colon + 1);
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view pair = rest.substr(0, comma);
        if (pair.size() > key.size() && pair.substr(0, key.size()) == key &&
            pair[key.size()] == '=')
            return std::string(pair.substr(key.size() + 1));
        if (comma == std::string_view::npos)
            break;
        rest = rest.substr(comma + 1);
    }
    return {};
}

// Whether the children will find a session bus: the one libdbus would use
// (DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus) answers a connect.
std::string sessionBusState(bool removed) {
    if (removed)
        return "none (DBUS_SESSION_BUS_ADDRESS removed by --no-dbus)";
    // The variable may list several addresses separated by ';'; the first unix entry whose path or
    // abstract socket answers wins. Entries of any other transport are skipped, so a bus reachable
    // only through them is reported as none.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string addresses = address ? address : "";
    std::string source = "DBUS_SESSION_BUS_ADDRESS";
    if (addresses.empty()) {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            return "none (DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR unset)";
        // The fallback is written as an address entry so the loop below treats both sources alike.
        addresses = std::string("unix:path=") + runtime + "/bus";
        source = "$XDG_RUNTIME_DIR/bus";
    }
    std::string_view rest = addresses;
    while (!rest.empty()) {
        const auto semicolon = rest.find(';');
        const std::string_view entry = rest.substr(0, semicolon);
        if (entry.rfind("unix:", 0) == 0) {
            const std::string path = addressKey(entry, "path");
            const std::string abstract = addressKey(entry, "abstract");
            if ((!path.empty() && connectsToUnixSocket(path, false)) ||
                (!abstract.empty() && connectsToUnixSocket(abstract, true)))
                return "running (" + std::string(entry) + ", from " + source + ")";
        }
        if (semicolon == std::string_view::npos)
            break;
        rest = rest.substr(semicolon + 1);
    }
    return "none (" + source + " \"" + addresses + "\" does not answer)";
}

// ---- the programs and their environment ----

struct Program {
    std::string name;
    std::vector<std::string> argv;
};

// Only checks that something exists at $XDG_RUNTIME_DIR/bus, not that it answers.
bool runtimeDirHasBus() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && *runtime && access((std::string(runtime) + "/bus").c_str(), F_OK) == 0;
}

// XDG_RUNTIME_DIR is dropped under --no-dbus only when a bus socket sits in it, so children keep
// the directory otherwise.
std::vector<std::string> childEnvironment(bool noDbus) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view variable(*entry);
        const auto name = variable.substr(0, variable.find('='));
        // The real platform, not one a test set-up left behind.
        if (name == "QT_QPA_PLATFORM" || name == "WAYLAND_DISPLAY")
            continue;
        // Without the address libdbus would look for $XDG_RUNTIME_DIR/bus.
        if (noDbus && (name == "DBUS_SESSION_BUS_ADDRESS" ||
                       (name == "XDG_RUNTIME_DIR" && runtimeDirHasBus())))
            continue;
        env.emplace_back(variable);
    }
    return env;
}

// The pointers point into the strings, so they stay valid only while those strings live unchanged;
// the trailing null is the terminator execve needs.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// A raw syscall. The descriptor becomes readable when the process ends, which lets one poll wait
// on the X connection and the child together; it also works on a child that has already exited but
// is not yet reaped.
int pidfdOpen(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
}

// Only the last 15 lines, each indented four spaces; an empty or unreadable log gives "(no
// output)".
std::string tailOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::string text;
    const std::size_t from = lines.size() > 15 ? lines.size() - 15 : 0;
    for (std::size_t i = from; i < lines.size(); ++i)
        text += "    " + lines[i] + "\n";
    return text.empty() ? "    (no output)\n" : text;
}

// ---- X ----

struct Atoms {
    xcb_atom_t netWmPid, wmProtocols, wmDeleteWindow;
};

// A blocking round trip; only_if_exists is 0, so the atom is created when the server lacks it. The
// reply is released with free, as xcb allocates it.
xcb_atom_t intern(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    if (!reply)
        fail(std::string("cannot intern the atom ") + name);
    return reply->atom;
}

// A 32-bit list property of a window; empty when unset.
std::vector<uint32_t> property32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                 xcb_atom_t type) {
    // Asks for at most 64 32-bit units. A property of another type, or none, comes back with a
    // format other than 32 and gives an empty list. The value length is in bytes, hence the
    // division by 4.
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 64), nullptr),
        &std::free);
    std::vector<uint32_t> values;
    if (!reply || reply->format != 32)
        return values;
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    values.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    return values;
}

// A top-level window as this harness follows it from its creation.
struct TopLevel {
    // Taken from CreateNotify and updated by every ConfigureNotify, so the first-frame test
    // compares against the current size. drawnArea is never reset while the window exists.
    int width = 0, height = 0;
    long long drawnArea = 0;    // the area reported newly drawn, disjoint parts
    uint32_t damageRequest = 0; // the sequence number of its DamageCreate
};

class Display {
public:
    // xcb_connect reads DISPLAY and reports which screen it names; that screen's root is the one
    // watched.
    Display() {
        int screenNumber = 0;
        c_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(c_))
            fail("cannot connect to the X display in DISPLAY");
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        root_ = screens.data->root;

        const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no Damage extension: cannot tell when a window is drawn");
        // Damage events are numbered from the extension's first event, so DamageNotify arrives as
        // this value plus XCB_DAMAGE_NOTIFY.
        damageEvent_ = damage->first_event;
        // The Damage protocol expects the version exchange before any DamageCreate; the reply
        // itself is not used.
        std::free(xcb_damage_query_version_reply(
            c_, xcb_damage_query_version(c_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));

        atoms_ = {intern(c_, "_NET_WM_PID"), intern(c_, "WM_PROTOCOLS"),
                  intern(c_, "WM_DELETE_WINDOW")};
        // SubstructureNotify on the root delivers Create, Configure, Destroy and Map notifications
        // for every top-level window. The request is checked so a refusal fails here instead of
        // arriving later as an error event.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_generic_error_t* error = xcb_request_check(
            c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask));
        if (error)
            fail("cannot watch the root window's children");
    }
    ~Display() { xcb_disconnect(c_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    int fd() const { return xcb_get_file_descriptor(c_); }
    xcb_connection_t* connection() const { return c_; }
    xcb_window_t root() const { return root_; }
    uint8_t damageEvent() const { return damageEvent_; }
    const Atoms& atoms() const { return atoms_; }
    // Shared by all runs: the Display outlives each Run, so windows are tracked across runs from
    // their creation.
    std::map<xcb_window_t, TopLevel>& topLevels() { return topLevels_; }

    std::string serverName() const {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        std::string vendor(xcb_setup_vendor(setup),
                           static_cast<std::size_t>(xcb_setup_vendor_length(setup)));
        return vendor + " " + std::to_string(setup->release_number);
    }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageEvent_ = 0;
    Atoms atoms_{};
    std::map<xcb_window_t, TopLevel> topLevels_;
};

// ---- one run ----

struct Sample {
    double mappedMs = 0, frameMs = 0, exitMs = 0;
    long peakRssKiB = 0;
};

class Run {
public:
    // Keeps references to the program, environment and log path, so those must outlive the Run;
    // main's do. The timeout is converted from fractional seconds.
    Run(Display& display, const Program& program, std::vector<std::string>& env,
        const std::string& logPath, double timeoutSeconds)
        : display_(display), program_(program), env_(env), logPath_(logPath),
          timeout_(std::chrono::duration_cast<Clock::duration>(
              std::chrono::duration<double>(timeoutSeconds))) {}

    // The run's figures, or nothing when the harness may have missed part
    // of the first frame: the run is then ended and should be repeated.
    std::optional<Sample> measure() {
        // Events xcb has already read into its own queue would not wake a poll on the socket, so
        // the queue is drained before every wait.
        start();
        while (!exited_ && !missed_) {
            drainEvents();
            if (exited_ || missed_)
                break;
            waitForSomething();
        }
        if (missed_) {
            // A run that may have missed drawing is killed and reaped here, and nullopt tells main
            // to start it again.
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
            close(pidfd_);
            gChild = -1;
            return std::nullopt;
        }
        return sample_;
    }

private:
    void start() {
        // argv points into this local copy, which lives until execve.
        std::vector<std::string> args = program_.argv;
        std::vector<char*> argv = pointers(args);
        std::vector<char*> envp = pointers(env_);
        // O_CLOEXEC keeps this descriptor out of the program; dup2 gives stdout and stderr copies
        // without that flag, so only those two survive the exec. O_TRUNC leaves only this run's
        // output in the shared log.
        const int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (log < 0)
            fail("cannot write " + logPath_);
        std::fflush(nullptr);
        // The clock starts before fork, so the cost of forking counts.
        started_ = Clock::now();
        pid_ = fork();
        if (pid_ < 0)
            fail("fork failed");
        if (pid_ > 0)
            gChild = pid_;
        if (pid_ == 0) {
            dup2(log, STDOUT_FILENO);
            dup2(log, STDERR_FILENO);
            // execve does no PATH search: PROGRAM must be a path. When it fails, the reason goes
            // to the log and status 127 makes reap fail the run with that log shown.
            execve(argv[0], argv.data(), envp.data());
            const std::string why = std::string("cannot start: ") + std::strerror(errno) + "\n";
            (void)!write(STDERR_FILENO, why.data(), why.size());
            _exit(127);
        }
        close(log);
        // Nothing reaps the child before this, so pidfd_open finds it even if it has already
        // exited.
        pidfd_ = pidfdOpen(pid_);
        if (pidfd_ < 0)
            fail("pidfd_open failed: " + std::string(std::strerror(errno)));
    }

    void drainEvents() {
        xcb_connection_t* c = display_.connection();
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            handle(event);
            std::free(event);
        }
        if (xcb_connection_has_error(c))
            fail("the X connection broke");
        // The close request goes out once, on the first drain after the first frame is complete.
        if (window_ && frameDone_ && !closeSent_)
            sendClose();
        // Sends the queued DamageCreate and close requests.
        xcb_flush(c);
    }

    void handle(xcb_generic_event_t* event) {
        // The time is taken as each event is handled, so handling delay counts toward the figures.
        const Clock::time_point now = Clock::now();
        // The high bit marks events sent with SendEvent; it is masked off so they are matched by
        // their type.
        const uint8_t type = event->response_type & 0x7f;
        auto& topLevels = display_.topLevels();
        if (type == 0) {
            // A window that went away before a request about it arrived:
            // nothing to learn from it.
            const auto* error = reinterpret_cast<xcb_generic_error_t*>(event);
            // Only these codes are tolerated: a request made about a window, such as its
            // DamageCreate or a property read, can reach the server after the window is gone. Any
            // other error ends the benchmark.
            if (error->error_code != XCB_WINDOW && error->error_code != XCB_DRAWABLE &&
                error->error_code != XCB_MATCH)
                fail("X error " + std::to_string(error->error_code) + " on request " +
                     std::to_string(error->major_code));
        } else if (type == XCB_CREATE_NOTIFY) {
            const auto* create = reinterpret_cast<xcb_create_notify_event_t*>(event);
            // Only the root's children are top-level windows.
            if (create->parent != display_.root())
                return;
            // Watched from its creation, before its owner can draw in it.
            const xcb_damage_damage_t damage = xcb_generate_id(display_.connection());
            const xcb_void_cookie_t request =
                xcb_damage_create(display_.connection(), damage, create->window,
                                  XCB_DAMAGE_REPORT_LEVEL_DELTA_RECTANGLES);
            topLevels[create->window] =
                TopLevel{create->width, create->height, 0, request.sequence};
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            if (const auto it = topLevels.find(configure->window); it != topLevels.end()) {
                it->second.width = configure->width;
                it->second.height = configure->height;
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            // The server frees the window's damage object with it.
            topLevels.erase(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // Ignored once the run has its window, and for maps reported about other parents or
            // override-redirect windows such as pop-ups.
            if (window_ || map->event != display_.root() || map->override_redirect)
                return;
            const Atoms& atoms = display_.atoms();
            // A round trip at map time; a window without _NET_WM_PID, or with another process's,
            // is skipped.
            const std::vector<uint32_t> pid =
                property32(display_.connection(), map->window, atoms.netWmPid, XCB_ATOM_CARDINAL);
            if (pid.empty() || static_cast<pid_t>(pid[0]) != pid_)
                return;
            // An event carries the number of the last request of ours the
            // server had handled when it made the event: a map handled
            // before the DamageCreate of its window may have been drawn
            // unseen (the harness was late, e.g. on a busy machine).
            const auto top = display_.topLevels().find(map->window);
            // Events carry only the low 16 bits of the sequence number, so both are cut to 16 bits
            // and their difference read as signed, which survives wraparound. Example:
            // DamageCreate at 0x10005 keeps 0x0005; a map at 0x0003 gives 0xFFFE, that is -2, a
            // miss; a map at 0x0005 gives 0, accepted. A window created before the harness watched
            // it has no entry and also counts as missed.
            if (top == display_.topLevels().end() ||
                static_cast<int16_t>(map->sequence -
                                     static_cast<uint16_t>(top->second.damageRequest)) < 0) {
                missed_ = true;
                return;
            }
            window_ = map->window;
            sample_.mappedMs = msBetween(started_, now);
            const std::vector<uint32_t> protocols =
                property32(display_.connection(), window_, atoms.wmProtocols, XCB_ATOM_ATOM);
            // Without the protocol the close request would go unanswered, so the run fails at
            // once.
            if (std::find(protocols.begin(), protocols.end(), atoms.wmDeleteWindow) ==
                protocols.end())
                failRun("its window does not take WM_DELETE_WINDOW");
            // Damage counted before the map may already cover the window.
            checkFrame(now);
        } else if (type == display_.damageEvent() + XCB_DAMAGE_NOTIFY) {
            const auto* damage = reinterpret_cast<xcb_damage_notify_event_t*>(event);
            // Damage is summed for every tracked window, since the child's window is only known
            // once it maps. Example: an 800×600 window reported as two 800×300 rectangles reaches
            // 480000, its full area.
            if (const auto it = topLevels.find(damage->drawable); it != topLevels.end())
                it->second.drawnArea += static_cast<long long>(damage->area.width) *
                                        static_cast<long long>(damage->area.height);
            if (damage->drawable == window_)
                checkFrame(now);
        }
    }

    void checkFrame(Clock::time_point now) {
        if (frameDone_)
            return;
        const auto it = display_.topLevels().find(window_);
        if (it == display_.topLevels().end())
            return;
        const TopLevel& top = it->second;
        // The width test keeps a zero-sized window from passing with 0 >= 0.
        if (top.width > 0 && top.drawnArea >= static_cast<long long>(top.width) * top.height) {
            frameDone_ = true;
            sample_.frameMs = msBetween(started_, now);
        }
    }

    void sendClose() {
        // A ClientMessage of type WM_PROTOCOLS carrying WM_DELETE_WINDOW and CurrentTime as the
        // timestamp. Sent without propagation and with an empty event mask, it goes to the client
        // that created the window. drainEvents flushes it.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window_;
        message.type = display_.atoms().wmProtocols;
        message.data.data32[0] = display_.atoms().wmDeleteWindow;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(display_.connection(), 0, window_, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&message));
        closeSent_ = true;
    }

    void waitForSomething() {
        // The deadline counts from the start of the run, not from this wait; once past, the
        // timeout is 0, poll returns at once and the run fails.
        const auto left = started_ + timeout_ - Clock::now();
        const int ms = static_cast<int>(std::max<long long>(
            0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
        pollfd fds[2] = {{display_.fd(), POLLIN, 0}, {pidfd_, POLLIN, 0}};
        const int ready = poll(fds, 2, ms);
        if (ready < 0 && errno != EINTR)
            fail("poll failed");
        // The child's exit is checked before the timeout, so an exit that coincides with the
        // deadline is still counted.
        if (fds[1].revents & POLLIN) {
            reap();
            return;
        }
        if (ready == 0) {
            // The message names the first stage the program did not reach.
            failRun(!window_      ? "never mapped its window"
                    : !frameDone_ ? "never finished drawing its window"
                                  : "did not end after WM_DELETE_WINDOW");
        }
    }

    void reap() {
        int status = 0;
        rusage usage{};
        // The pidfd is readable, so wait4 returns without blocking; it is only retried after a
        // signal interrupts it. On Linux ru_maxrss is in KiB.
        while (wait4(pid_, &status, 0, &usage) < 0) {
            if (errno != EINTR)
                fail("wait4 failed");
        }
        const Clock::time_point now = Clock::now();
        close(pidfd_);
        gChild = -1;
        exited_ = true;
        sample_.exitMs = msBetween(started_, now);
        sample_.peakRssKiB = usage.ru_maxrss;
        // Checked in order: a signal, a non-zero status, then an end before the close request,
        // which fails the run even with status 0.
        if (WIFSIGNALED(status))
            failRun("was killed by signal " + std::to_string(WTERMSIG(status)));
        if (WEXITSTATUS(status) != 0)
            failRun("exited with status " + std::to_string(WEXITSTATUS(status)));
        if (!closeSent_)
            failRun(!window_ ? "ended before mapping its window" : "ended before it was closed");
    }

    [[noreturn]] void failRun(const std::string& what) {
        // A child already reaped is not signalled again.
        if (!exited_) {
            kill(pid_, SIGKILL);
            int status = 0;
            waitpid(pid_, &status, 0);
        }
        fail(program_.name + " (" + program_.argv[0] + ") " + what + "; its output:\n" +
             tailOf(logPath_));
    }

    Display& display_;
    const Program& program_;
    std::vector<std::string>& env_;
    const std::string& logPath_;
    Clock::duration timeout_;
    Clock::time_point started_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
    // 0 until the child's window maps; the flags below then turn on in order: frameDone_,
    // closeSent_, exited_. missed_ ends the run early instead.
    xcb_window_t window_ = 0;
    bool frameDone_ = false, closeSent_ = false, exited_ = false, missed_ = false;
    Sample sample_;
};

// ---- figures ----

double median(std::vector<double> values) {
    // Takes a copy and sorts it; an even count averages the middle pair, e.g. 1, 2, 3, 4 gives
    // 2.5. The caller must pass at least one value.
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The caller must pass at least one value.
double minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

// kFigures is the count of figures and sizes the arrays below.
enum Figure { Mapped, Frame, Exit, PeakRss, kFigures };
const char* const kFigureNames[kFigures] = {"start to window mapped", "start to first frame",
                                            "start to exit", "peak RSS"};

double figureOf(const Sample& sample, Figure figure) {
    switch (figure) {
    case Mapped:
        return sample.mappedMs;
    case Frame:
        return sample.frameMs;
    case Exit:
        return sample.exitMs;
    case PeakRss:
        // Peak RSS is reported in MiB.
        return static_cast<double>(sample.peakRssKiB) / 1024.0;
    case kFigures:
        break;
    }
    return 0;
}

// The goals of the comparisons, by the name of the program compared with:
// one per figure, 0 for none. Reported, never enforced.
struct Target {
    const char* against;
    double limits[kFigures];
};
// Compared as the first program's figure over this program's, median of rounds, against the limit;
// a 0, as for the mapped time against "bare", sets no goal.
constexpr Target kTargets[] = {{"bare", {0, 1.20, 1.20, 1.15}},
                               {"plain", {1.05, 1.05, 1.03, 1.00}}};

// Matched against the name of the program compared with, not the first one.
const Target* targetFor(const std::string& name) {
    for (const Target& target : kTargets) {
        if (name == target.against)
            return &target;
    }
    return nullptr;
}

struct Options {
    int rounds = 40;
    int warmup = 1;
    double timeout = 20;
    bool noDbus = false;
    bool verbose = false;
    std::vector<Program> programs;
};

int toInt(const char* text, const char* what) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // The whole text must be a number from 0 to 100000; an empty text or trailing characters are
    // refused.
    if (!*text || *end || value < 0 || value > 100000)
        fail(std::string("bad ") + what + ": " + text);
    return static_cast<int>(value);
}

// Options come before the first "--"; a flag missing its value falls through to "unknown option".
// The timeout is read as whole seconds.
Options parse(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--rounds" && hasValue)
            options.rounds = toInt(argv[++i], "round count");
        else if (arg == "--warmup" && hasValue)
            options.warmup = toInt(argv[++i], "warm-up count");
        else if (arg == "--timeout" && hasValue)
            options.timeout = toInt(argv[++i], "timeout");
        else if (arg == "--no-dbus")
            options.noDbus = true;
        else if (arg == "--verbose")
            options.verbose = true;
        else
            fail("unknown option " + std::string(arg));
    }
    // Each "--" opens a program: its first word is the name, the rest the path and arguments.
    // Example: "-- qt /bin/a -x -- bare /bin/b" gives qt with [/bin/a, -x] and bare with [/bin/b].
    // A name with no path, or "--" followed at once by "--", leaves argv empty and fails.
    while (i < argc) {
        ++i; // the "--"
        Program program;
        if (i < argc && std::strcmp(argv[i], "--") != 0)
            program.name = argv[i++];
        for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
            program.argv.emplace_back(argv[i]);
        if (program.argv.empty())
            fail("each program needs a name and a path: -- NAME PROGRAM [ARG...]");
        options.programs.push_back(std::move(program));
    }
    // Zero warm-up rounds are allowed, zero measured rounds are not.
    if (options.programs.size() < 2 || options.rounds < 1)
        fail("usage: startup_bench [--rounds N] [--warmup N] [--timeout S] [--no-dbus] "
             "[--verbose] -- NAME PROGRAM [ARG...] -- NAME PROGRAM [ARG...] ...");
    return options;
}

void report(const Options& options, const std::vector<std::vector<Sample>>& samples,
            const std::string& dbusState, const std::string& loadBefore, const Display& display,
            int repeated) {
    const std::vector<Program>& programs = options.programs;
    std::printf("CPU: %s, %u cores; load average %s before, %s after\n", bench::cpuModel().c_str(),
                std::thread::hardware_concurrency(), loadBefore.c_str(),
                bench::loadAverage().c_str());
    std::printf("X server: %s, no window manager\n", display.serverName().c_str());
    std::printf("D-Bus session bus: %s\n", dbusState.c_str());
    // The run counts and the number of repeated runs are printed with the figures.
    std::printf("%d rounds after %d warm-up round(s), order rotated each round; times from fork",
                options.rounds, options.warmup);
    if (repeated > 0)
        std::printf("; %d run(s) repeated: the harness started watching a window after its map",
                    repeated);
    std::printf("\n\n");

    std::printf("%-8s", "");
    for (int f = 0; f < kFigures; ++f)
        std::printf(" %24s", kFigureNames[f]);
    std::printf("\n%-8s", "");
    for (int f = 0; f < kFigures; ++f)
        std::printf(" %24s", f == PeakRss ? "median / min MiB" : "median / min ms");
    std::printf("\n");
    for (std::size_t p = 0; p < programs.size(); ++p) {
        std::printf("%-8s", programs[p].name.c_str());
        for (int f = 0; f < kFigures; ++f) {
            std::vector<double> values;
            for (const Sample& sample : samples[p])
                values.push_back(figureOf(sample, static_cast<Figure>(f)));
            std::printf(" %15.1f / %6.1f", median(values), minimum(values));
        }
        std::printf("\n");
    }

    std::printf("\nmedian of per-round ratios (target in brackets)\n%-16s", "");
    for (int f = 0; f < kFigures; ++f)
        std::printf(" %24s", kFigureNames[f]);
    std::printf("\n");
    // Every program has one sample per measured round, so index r pairs the first program's run
    // with the other's from the same round, and the median is taken over those per-round ratios.
    for (std::size_t p = 1; p < programs.size(); ++p) {
        const std::string label = programs[0].name + " / " + programs[p].name;
        std::printf("%-16s", label.c_str());
        const Target* target = targetFor(programs[p].name);
        for (int f = 0; f < kFigures; ++f) {
            std::vector<double> ratios;
            for (std::size_t r = 0; r < samples[0].size(); ++r)
                ratios.push_back(figureOf(samples[0][r], static_cast<Figure>(f)) /
                                 figureOf(samples[p][r], static_cast<Figure>(f)));
            const double ratio = median(ratios);
            char goal[40] = "";
            // "MISS " marks a ratio above the goal; without a goal the cell shows only the ratio.
            if (const double limit = target ? target->limits[f] : 0; limit > 0)
                std::snprintf(goal, sizeof goal, " (%s%.2f)", ratio <= limit ? "<=" : "MISS ",
                              limit);
            char cell[64];
            std::snprintf(cell, sizeof cell, "%.3fx%s", ratio, goal);
            std::printf(" %24s", cell);
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    const Options options = parse(argc, argv);
    // The display is opened before any child starts, so every child window's creation is seen.
    Display display;
    std::vector<std::string> env = childEnvironment(options.noDbus);
    const std::string dbusState = sessionBusState(options.noDbus);
    const std::string loadBefore = bench::loadAverage();

    // One log file serves every run; each run truncates it, so a failure shows only its own
    // output.
    char logTemplate[] = "/tmp/startup_bench.XXXXXX";
    const int logFd = mkstemp(logTemplate);
    if (logFd < 0)
        fail("cannot create a log file in /tmp");
    close(logFd);
    gLogPath = logTemplate;

    const std::size_t n = options.programs.size();
    std::vector<std::vector<Sample>> samples(n);
    int repeated = 0;
    // Warm-up rounds have negative numbers: they run and print in verbose mode but are not kept.
    for (int round = -options.warmup; round < options.rounds; ++round) {
        for (std::size_t k = 0; k < n; ++k) {
            // Rotation: with three programs, the first warm-up or measured round runs 0, 1, 2, the
            // next 1, 2, 0, then 2, 0, 1, so each program takes each position in turn.
            const std::size_t p = (k + static_cast<std::size_t>(round + options.warmup)) % n;
            std::optional<Sample> measured;
            for (int attempt = 0; !measured; ++attempt) {
                // A run is tried up to five times; each retry is counted for the report.
                if (attempt == 5)
                    fail("the harness missed the start of " + options.programs[p].name +
                         "'s window five times in a row");
                if (attempt > 0)
                    ++repeated;
                measured =
                    Run(display, options.programs[p], env, gLogPath, options.timeout).measure();
            }
            const Sample sample = *measured;
            if (round >= 0)
                samples[p].push_back(sample);
            if (options.verbose)
                std::printf("round %3d %-8s mapped %7.1f ms  frame %7.1f ms  exit %7.1f ms  "
                            "peak RSS %6.1f MiB\n",
                            round, options.programs[p].name.c_str(), sample.mappedMs,
                            sample.frameMs, sample.exitMs,
                            static_cast<double>(sample.peakRssKiB) / 1024.0);
        }
    }
    unlink(gLogPath.c_str());
    report(options, samples, dbusState, loadBefore, display, repeated);
    return 0;
}
