/*
 * Starts Xvfb as a child process, passing it the write end of a pipe for -displayfd, and reads
 * from that pipe until a newline ends the display number. stop() runs on a failed start and from
 * the destructor: it sends SIGTERM, waits, falls back to SIGKILL, and always reaps the child.
 */
#include "support/XvfbServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Xvfb is up within a second or two; a loaded machine gets far more.
constexpr auto kStartTimeout = std::chrono::seconds(60);
constexpr auto kStopTimeout = std::chrono::seconds(10);

} // namespace

XvfbServer::XvfbServer(const std::vector<std::string>& arguments) {
    // told[1] is handed to the server to write its number; the parent reads told[0].
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0) {
        error_ = "no pipe for Xvfb";
        return;
    }
    // Taken before fork() so the child can tell whether its parent has already gone.
    const pid_t parent = ::getpid();
    std::vector<std::string> words = {"Xvfb",      "-displayfd", std::to_string(told[1]),
                                      "-screen",   "0",          "640x480x24",
                                      "-nolisten", "tcp"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into words, which stays alive through execvp in the child.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    pid_ = ::fork();
    if (pid_ == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal is set after fork(); if the parent died before that, the child has a
        // new parent and exits instead of running on orphaned.
        if (::getppid() != parent)
            ::_exit(127);
        ::fcntl(told[1], F_SETFD, 0); // the server writes its number here
        // stdin, stdout and stderr all go to /dev/null.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO); // its log is noise for the tests
        ::execvp("Xvfb", argv.data());
        ::_exit(127);
    }
    ::close(told[1]);
    if (pid_ < 0) {
        ::close(told[0]);
        error_ = "cannot fork for Xvfb";
        return;
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready{told[0], POLLIN, 0};
        // Waits only for the time left; once the deadline passes, polled is 0, which leads to the
        // break below as a timeout.
        const int polled = left.count() > 0 ? ::poll(&ready, 1, static_cast<int>(left.count())) : 0;
        if (polled < 0 && errno == EINTR)
            continue;
        char buffer[32];
        // A read of 0 means the server closed the pipe or exited without telling a number.
        const ssize_t n = polled > 0 ? ::read(told[0], buffer, sizeof buffer) : 0;
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(n));
        // The number is complete at its newline.
        if (number.find('\n') != std::string::npos)
            break;
    }
    ::close(told[0]);
    // Data without a newline counts as a failed start, and stop() ends the child.
    if (number.empty() || number.find('\n') == std::string::npos) {
        error_ = "Xvfb did not start (scripts/install-deps.sh installs it)";
        stop();
        return;
    }
    // std::stoi reads the leading digits and stops at the newline: "12\n" gives 12.
    number_ = std::stoi(number);
}

XvfbServer::~XvfbServer() {
    stop();
}

void XvfbServer::stop() {
    // Nothing was started, or it was already stopped.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGCONT); // a test may have stopped it
    ::kill(pid_, SIGTERM);
    const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
    // Polls every 10 ms until kStopTimeout, then kills the child and waits for it without a limit.
    while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Reset so that a second stop(), from the destructor after a failed start, does nothing.
    pid_ = -1;
    number_ = -1;
}
