/*
 * Sits between X clients and a real X server. The constructor takes a free abstract display and
 * starts a thread running serve(). serve() polls the listener, a wake pipe and every client and
 * server socket, and relays each chunk with any descriptors passed alongside it. Under
 * SilentFromFirstMapWindow, a per-connection RequestStream parses the client's bytes so that only
 * those before a MapWindow request reach the server; the server side is then closed and the client
 * is left unanswered. The destructor writes one byte to the wake pipe, which makes serve() close
 * every connection and return before the join.
 */
#include "support/XServerProxy.h"

#include "support/AbstractXDisplay.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::uint8_t kMapWindow = 8; // the X request's major opcode

// Follows what a client sends: its connection setup, then one request
// after another, to find where a MapWindow request begins.
class RequestStream {
public:
    // Where in `data` a MapWindow request begins (at most where its first
    // byte is), or `size` when none does.
    std::size_t findMapWindow(const std::uint8_t* data, std::size_t size) {
        // i walks the chunk, while header_ and skip_ carry over between calls, so a header or body
        // split across chunks is finished on the next call.
        std::size_t i = 0;
        while (i < size) {
            // skip_ counts bytes still to pass over, either the current request's body or the
            // setup's authorisation strings. Example: skip_ 10 with 4 bytes left in the chunk
            // takes 4 and leaves 6 for the next chunk.
            if (skip_ > 0) {
                const std::size_t taken = static_cast<std::size_t>(
                    std::min<std::uint64_t>(skip_, static_cast<std::uint64_t>(size - i)));
                skip_ -= taken;
                i += taken;
                continue;
            }
            // Where in this chunk the header's first byte arrived; this is what is returned when
            // the header turns out to be a MapWindow.
            if (header_.empty())
                headerStart_ = i;
            header_.push_back(data[i++]);
            // Bytes are gathered one at a time until the header is whole. For a request, the
            // length grows from 4 to 8 once its first 4 bytes show a zero 16-bit length.
            if (header_.size() < headerLength())
                continue;
            if (!setupDone_) {
                // The setup's first byte sets the byte order of every later multi-byte field: 'B'
                // means big-endian, and any other value means little-endian.
                bigEndian_ = header_[0] == 'B';
                // The 12-byte setup prefix holds 16-bit lengths of the authorisation name (offset
                // 6) and data (offset 8), each padded to 4. Example: 18 and 16 give a skip of 20 +
                // 16 = 36.
                skip_ = padded(at16(6)) + padded(at16(8)); // authorisation name and data
                setupDone_ = true;
            } else {
                // Request lengths count 4-byte units including the header. A zero 16-bit length
                // means the 32-bit length at offset 4 is used instead, with an 8-byte header.
                const std::uint64_t units = at16(2) != 0 ? at16(2) : at32(4); // BIG-REQUESTS
                // Example: 3 units after a 4-byte header leave 8 bytes to skip. A length shorter
                // than the header already gathered skips nothing.
                skip_ = units * 4 > header_.size() ? units * 4 - header_.size() : 0;
                // Returning the header's start cuts the chunk before this request, so none of it
                // is forwarded.
                if (header_[0] == kMapWindow) {
                    header_.clear();
                    return headerStart_;
                }
            }
            header_.clear();
        }
        // No MapWindow began in this chunk, so all of it may be forwarded.
        return size;
    }

private:
    // 12 bytes while the setup prefix is still unread; after that, 4 bytes, or 8 for a big
    // request.
    std::size_t headerLength() const {
        if (!setupDone_)
            return 12;
        return header_.size() >= 4 && at16(2) == 0 ? 8 : 4;
    }
    // Reads a 16-bit field of the gathered header in the client's byte order.
    std::uint64_t at16(std::size_t i) const {
        return bigEndian_ ? std::uint64_t{header_[i]} << 8 | header_[i + 1]
                          : std::uint64_t{header_[i + 1]} << 8 | header_[i];
    }
    std::uint64_t at32(std::size_t i) const {
        return bigEndian_ ? at16(i) << 16 | at16(i + 2) : at16(i + 2) << 16 | at16(i);
    }
    // Rounds up to a multiple of 4: 5 gives 8, and 8 stays 8.
    static std::uint64_t padded(std::uint64_t length) { return (length + 3) & ~std::uint64_t{3}; }

    // False until the setup prefix has been parsed; from then on, bytes are read as requests.
    bool setupDone_ = false;
    bool bigEndian_ = false;
    std::vector<std::uint8_t> header_;
    std::size_t headerStart_ = 0;
    // Bytes of the current request body or authorisation data not yet seen; this count may span
    // many chunks.
    std::uint64_t skip_ = 0;
};

// Connects to the real server the way libxcb does for ":N": its abstract
// socket first, then the socket file.
int connectTo(const std::string& display) {
    // The socket name comes from what follows the colon: ":5" gives "/tmp/.X11-unix/X5".
    const std::string path = "/tmp/.X11-unix/X" + display.substr(display.find(':') + 1);
    for (const bool abstract : {true, false}) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // An abstract name starts with a zero byte, left by the zero-initialised address, so the
        // path is copied one byte later.
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, path.data(), path.size());
        // An abstract address counts the leading zero and the path but no terminator. The file
        // address adds one byte for its terminating zero.
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset +
                                                   path.size() + (abstract ? 0 : 1));
        if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), length) == 0)
            return fd;
        if (fd >= 0)
            ::close(fd);
    }
    // Both the abstract socket and the file refused the connection, or no socket could be made.
    return -1;
}

// The file descriptors a chunk carries: X clients and servers pass them
// with some requests and replies (shared memory for images), and a
// connection that lost them would wait for ever.
struct Passed {
    std::vector<int> fds;
    // Received descriptors are this process's own copies; sending them gives the peer its own, so
    // these are closed once the chunk is handled.
    ~Passed() {
        for (const int fd : fds)
            ::close(fd);
    }
};

// The most descriptors one message may carry here; the receive buffer has room for this many.
constexpr std::size_t kMaxPassed = 16;

ssize_t receive(int fd, std::uint8_t* data, std::size_t size, Passed& passed) {
    iovec part{data, size};
    alignas(cmsghdr) char control[CMSG_SPACE(kMaxPassed * sizeof(int))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    // MSG_CMSG_CLOEXEC keeps received descriptors from leaking into processes the test forks.
    const ssize_t got = ::recvmsg(fd, &message, MSG_CMSG_CLOEXEC);
    // Control messages are read only when data came; on end of stream or an error, none are taken.
    for (cmsghdr* c = got > 0 ? CMSG_FIRSTHDR(&message) : nullptr; c;
         c = CMSG_NXTHDR(&message, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_RIGHTS)
            continue;
        // The descriptor count comes from the message length minus its header.
        const std::size_t count = (c->cmsg_len - CMSG_LEN(0)) / sizeof(int);
        for (std::size_t i = 0; i < count; ++i) {
            int received = -1;
            std::memcpy(&received, CMSG_DATA(c) + i * sizeof(int), sizeof(int));
            passed.fds.push_back(received);
        }
    }
    return got;
}

// Writes all of `data`, the descriptors with its first byte.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size, const Passed& passed) {
    // Descriptors go with the first sendmsg only, so a partial write never sends them twice; a
    // retry after EINTR still carries them.
    bool first = true;
    while (size > 0) {
        iovec part{const_cast<std::uint8_t*>(data), size};
        alignas(cmsghdr) char control[CMSG_SPACE(kMaxPassed * sizeof(int))];
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        if (first && !passed.fds.empty()) {
            // At most kMaxPassed are sent, the room the control buffer has.
            const std::size_t count = std::min(passed.fds.size(), kMaxPassed);
            message.msg_control = control;
            message.msg_controllen = CMSG_SPACE(count * sizeof(int));
            cmsghdr* c = CMSG_FIRSTHDR(&message);
            c->cmsg_level = SOL_SOCKET;
            c->cmsg_type = SCM_RIGHTS;
            c->cmsg_len = CMSG_LEN(count * sizeof(int));
            std::memcpy(CMSG_DATA(c), passed.fds.data(), count * sizeof(int));
        }
        // With MSG_NOSIGNAL, a peer that has gone yields an error instead of a SIGPIPE that would
        // end the test process.
        const ssize_t written = ::sendmsg(fd, &message, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR)
            continue;
        // A write of 0 or any other error counts as failure, and the caller closes the connection.
        if (written <= 0)
            return false;
        first = false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

// On failure, error_ is set, number_ stays -1 and no thread starts, so isRunning() reports false.
XServerProxy::XServerProxy(const std::string& display, Policy policy)
    : target_(display), policy_(policy) {
    if (::pipe2(wake_, O_CLOEXEC) != 0) {
        error_ = "no pipe";
        return;
    }
    // A negative number means no display could be taken.
    const AbstractXDisplay listening = listenAsFreeXDisplay();
    if (listening.number < 0) {
        error_ = "no free abstract X socket";
        return;
    }
    listener_ = listening.listener;
    number_ = listening.number;
    // The thread starts last, after listener_ and number_ are set, since serve() reads them.
    thread_ = std::thread([this] { serve(); });
}

XServerProxy::~XServerProxy() {
    if (thread_.joinable()) {
        // Any byte makes poll report the pipe, and serve() leaves its loop.
        const char stop = 0;
        // The write is retried on EINTR so the stop is not lost and join() cannot wait for ever.
        while (::write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    // The listener and the pipe close only after the join, so serve() never polls a closed
    // descriptor.
    for (const int fd : {listener_, wake_[0], wake_[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void XServerProxy::serve() {
    // Each client's connection to the real server (-1 once it is silent)
    // and what it has sent so far.
    struct Connection {
        int server = -1;
        RequestStream requests;
    };
    // Keyed by the client's descriptor; a client whose server is -1 stays open but gets no answer.
    std::map<int, Connection> clients;
    // Closes both sides of a connection and forgets it; the lambda shadows ::close inside serve().
    const auto close = [&](int client) {
        if (clients[client].server >= 0)
            ::close(clients[client].server);
        ::close(client);
        clients.erase(client);
    };
    for (;;) {
        // The poll set is rebuilt each round because connections come and go. Entries 0 and 1 are
        // always the wake pipe and the listener.
        std::vector<pollfd> ready = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto& [client, connection] : clients) {
            ready.push_back({client, POLLIN, 0});
            if (connection.server >= 0)
                ready.push_back({connection.server, POLLIN, 0});
        }
        if (::poll(ready.data(), ready.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        // Any event on the wake pipe ends serving, whether data or a hang-up.
        if (ready[0].revents != 0)
            break;
        if (ready[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // connections_ counts every accepted client, silent ones too; the first is the one
                // that found it at 0.
                const bool first = connections_++ == 0;
                const bool forwarded = policy_ != Policy::AnswerFirstConnectionOnly || first;
                clients[client].server = forwarded ? connectTo(target_) : -1;
            }
        }
        for (std::size_t i = 2; i < ready.size(); ++i) {
            if (ready[i].revents == 0)
                continue;
            // Which connection the descriptor belongs to, and which way.
            int client = -1;
            bool fromClient = false;
            // A linear search that matches either the client descriptor or its server descriptor;
            // fromClient tells the direction.
            for (const auto& [fd, connection] : clients) {
                if (fd == ready[i].fd || connection.server == ready[i].fd) {
                    client = fd;
                    fromClient = fd == ready[i].fd;
                }
            }
            if (client < 0)
                continue; // closed earlier in this round
            Connection& connection = clients[client];
            std::uint8_t buffer[65536];
            // Passed closes its copies at the end of the iteration, after writeAll has sent them
            // on.
            Passed passed;
            const ssize_t n = receive(ready[i].fd, buffer, sizeof buffer, passed);
            // On EINTR nothing is read; poll reports the descriptor again next round.
            if (n < 0 && errno == EINTR)
                continue;
            // End of stream or an error on either side closes both.
            if (n <= 0) {
                close(client);
                continue;
            }
            const auto size = static_cast<std::size_t>(n);
            // Server replies always go to the client in full.
            if (!fromClient) {
                if (!writeAll(client, buffer, size, passed))
                    close(client);
                continue;
            }
            if (connection.server < 0)
                continue; // silent: what the client sends is dropped
            std::size_t forward = size;
            if (policy_ == Policy::SilentFromFirstMapWindow)
                forward = connection.requests.findMapWindow(buffer, size);
            // With forward 0, writeAll sends nothing, descriptors included, and reports success.
            if (!writeAll(connection.server, buffer, forward, passed)) {
                close(client);
                continue;
            }
            // A MapWindow was found. The server connection closes, and the client stays open while
            // what it sends is dropped from now on.
            if (forward < size) {
                ::close(connection.server);
                connection.server = -1;
                ++silencedAtMapWindow_;
            }
        }
    }
    // On stop, every remaining connection is closed.
    while (!clients.empty())
        close(clients.begin()->first);
}
