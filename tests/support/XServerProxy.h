#pragma once
// An X display in front of a real X server (an Xvfb of the test's own) that
// forwards what each connection sends both ways (bytes and passed file
// descriptors), until a policy makes a connection fall silent: a server
// that answers one client and not another, or stops answering a client
// part way through its start. It listens on an abstract Unix socket as
// ":N" (see SilentXServer) and serves from a thread of its own until the
// object goes.
#include <atomic>
#include <string>
#include <thread>

class XServerProxy {
public:
    enum class Policy {
        // The first connection is forwarded; every later one is let in by
        // the kernel and never answered, not even its connection setup.
        AnswerFirstConnectionOnly,
        // Every connection is forwarded until its client asks to map a
        // window; from that request on, nothing more goes either way.
        SilentFromFirstMapWindow,
    };

    // `display` is the real server's (":N").
    XServerProxy(const std::string& display, Policy policy);
    ~XServerProxy();
    XServerProxy(const XServerProxy&) = delete;
    XServerProxy& operator=(const XServerProxy&) = delete;

    // Listening; otherwise error() says why.
    bool isRunning() const { return number_ >= 0; }
    const std::string& error() const { return error_; }
    // ":N"
    std::string display() const { return ":" + std::to_string(number_); }
    // Connections taken so far.
    int connections() const { return connections_; }
    // Connections that fell silent on asking to map a window.
    int silencedAtMapWindow() const { return silencedAtMapWindow_; }

private:
    void serve();

    std::string target_;
    Policy policy_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int number_ = -1;
    std::string error_;
    std::atomic<int> connections_{0};
    std::atomic<int> silencedAtMapWindow_{0};
    std::thread thread_;
};
