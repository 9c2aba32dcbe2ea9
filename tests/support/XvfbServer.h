#pragma once
// An X server of the test's own: Xvfb chooses a free display number and
// tells it (-displayfd), so tests never collide with other servers on the
// machine. The server is ended when the object goes, and dies with the test
// process even when the test crashes or is killed.
#include <string>
#include <sys/types.h>
#include <vector>

class XvfbServer {
public:
    // Extra Xvfb arguments, e.g. {"-auth", path}.
    explicit XvfbServer(const std::vector<std::string>& arguments = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    // Started and told its display number; otherwise error() says why.
    bool isRunning() const { return number_ >= 0; }
    const std::string& error() const { return error_; }
    // ":N"
    std::string display() const { return ":" + std::to_string(number_); }
    int number() const { return number_; }
    pid_t pid() const { return pid_; }

private:
    void stop();

    pid_t pid_ = -1;
    int number_ = -1;
    std::string error_;
};
