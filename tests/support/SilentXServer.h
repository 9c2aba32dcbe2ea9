#pragma once
// An X server that lets every client in (a valid connection setup with one
// screen) and then never answers a request: a server that hangs once a
// client is connected. It listens on an abstract Unix socket, which libxcb
// tries first for display ":N", and serves from a thread of its own until
// the object goes.
#include <atomic>
#include <string>
#include <thread>

class SilentXServer {
public:
    SilentXServer();
    ~SilentXServer();
    SilentXServer(const SilentXServer&) = delete;
    SilentXServer& operator=(const SilentXServer&) = delete;

    // Listening; otherwise error() says why.
    bool isRunning() const { return number_ >= 0; }
    const std::string& error() const { return error_; }
    // ":N"
    std::string display() const { return ":" + std::to_string(number_); }
    // Clients that got the setup reply so far.
    int clientsLetIn() const { return clientsLetIn_; }

private:
    void serve();

    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int number_ = -1;
    std::string error_;
    std::atomic<int> clientsLetIn_{0};
    std::thread thread_;
};
