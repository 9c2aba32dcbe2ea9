#pragma once
// What Qt and the libraries below it say during start-up. Qt gives up on a
// platform it cannot start with its fatal message and then aborts; libxcb
// writes an X server's refusal straight to file descriptor 2. So Qt's
// messages are held until start-up is over (the first window shown), and
// while the application object is built stderr goes into memory too: a
// start that fails ends in one line of its own, and one that goes well
// passes everything on as it would have been printed (what went to stderr
// directly when the object is built, Qt's messages, in their order, when
// start-up is over).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class StartupMessages {
public:
    // Runs on the thread of Qt's fatal message, until stop(); it ends the
    // process (see endStartUp). Without it the message would abort the
    // process.
    using FatalHandler = std::function<void(std::string_view message)>;

    // Starts holding. One at a time.
    explicit StartupMessages(FatalHandler onFatal);
    // Stops (see stop()).
    ~StartupMessages();
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    // The application object is built: stderr is given back, with what it
    // received meanwhile.
    void built();
    // Start-up is over: stderr is given back if it was not, the held
    // messages are passed on, and Qt's messages are Qt's own again.
    void stop();

    // Held at most: a start-up that says more is going on, and its
    // messages pass from then on as they come.
    static constexpr std::size_t kMaxHeldMessages = 100;

    // A descriptor of what stderr has received while held (shared with it;
    // its size grows as stderr is written), -1 when stderr is not held.
    // The caller closes it.
    int heldStderr() const;

private:
    void giveBackStderr(bool passOn);
};

// Ends a start that cannot go on: `line` and a line feed go to the real
// stderr and the process ends with exit code 1 at once (the application
// object may be half built, or blocked inside Qt on another thread). Only
// the first caller prints; a later one, on another thread, waits for the
// end.
[[noreturn]] void endStartUp(std::string_view line);

} // namespace platform
