#include "support/SilentXServer.h"

#include "support/AbstractXDisplay.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// The connection setup reply: X11 protocol version 11.0, one pixmap
// format, one 640x480 screen of depth 24 with one TrueColor visual. All
// fields in the byte order the client asked for.
std::vector<std::uint8_t> setupReply(bool bigEndian) {
    std::vector<std::uint8_t> out;
    const auto put8 = [&](unsigned value) { out.push_back(static_cast<std::uint8_t>(value)); };
    const auto put16 = [&](unsigned value) {
        if (bigEndian) {
            put8(value >> 8);
            put8(value & 0xff);
        } else {
            put8(value & 0xff);
            put8(value >> 8);
        }
    };
    const auto put32 = [&](std::uint32_t value) {
        if (bigEndian) {
            put16(value >> 16);
            put16(value & 0xffff);
        } else {
            put16(value & 0xffff);
            put16(value >> 16);
        }
    };
    const auto pad = [&](int bytes) {
        for (int i = 0; i < bytes; ++i)
            put8(0);
    };
    constexpr std::uint32_t kRoot = 0x100;
    constexpr std::uint32_t kColormap = 0x101;
    constexpr std::uint32_t kVisual = 0x102;
    const char vendor[] = "Silent"; // six bytes, padded to eight

    put8(1); // success
    pad(1);
    put16(11);         // protocol major version
    put16(0);          // minor
    put16(30);         // 120 bytes follow, in 4-byte units
    put32(1);          // release
    put32(0x00200000); // resource id base
    put32(0x001fffff); // resource id mask
    put32(256);        // motion buffer size
    put16(sizeof vendor - 1);
    put16(65535); // maximum request length
    put8(1);      // screens
    put8(1);      // pixmap formats
    put8(0);      // image byte order: LSBFirst
    put8(0);      // bitmap bit order: LeastSignificant
    put8(32);     // bitmap scanline unit
    put8(32);     // bitmap scanline pad
    put8(8);      // min keycode
    put8(255);    // max keycode
    pad(4);
    for (const char c : std::string_view(vendor))
        put8(static_cast<unsigned char>(c));
    pad(2);
    put8(24); // format: depth
    put8(32); // bits per pixel
    put8(32); // scanline pad
    pad(5);
    put32(kRoot);
    put32(kColormap);
    put32(0xffffff); // white pixel
    put32(0);        // black pixel
    put32(0);        // current input masks
    put16(640);
    put16(480);
    put16(169); // millimetres
    put16(127);
    put16(1); // min installed maps
    put16(1); // max installed maps
    put32(kVisual);
    put8(0);  // backing stores: Never
    put8(0);  // save unders
    put8(24); // root depth
    put8(1);  // allowed depths
    put8(24); // depth
    pad(1);
    put16(1); // visuals
    pad(4);
    put32(kVisual);
    put8(4); // TrueColor
    put8(8); // bits per RGB value
    put16(256);
    put32(0xff0000);
    put32(0x00ff00);
    put32(0x0000ff);
    pad(4);
    return out;
}

std::size_t padded(std::size_t length) {
    return (length + 3) & ~std::size_t{3};
}

// The length of a connection setup request, once its fixed part is in.
std::size_t setupRequestLength(const std::vector<std::uint8_t>& in) {
    const bool bigEndian = in[0] == 'B';
    const auto at16 = [&](std::size_t i) {
        return bigEndian ? std::size_t{in[i]} << 8 | in[i + 1]
                         : std::size_t{in[i + 1]} << 8 | in[i];
    };
    return 12 + padded(at16(6)) + padded(at16(8));
}

} // namespace

SilentXServer::SilentXServer() {
    if (::pipe2(wake_, O_CLOEXEC) != 0) {
        error_ = "no pipe";
        return;
    }
    const AbstractXDisplay listening = listenAsFreeXDisplay();
    listener_ = listening.listener;
    number_ = listening.number;
    if (number_ < 0) {
        error_ = "no free abstract X socket";
        return;
    }
    thread_ = std::thread([this] { serve(); });
}

SilentXServer::~SilentXServer() {
    if (thread_.joinable()) {
        const char stop = 0;
        while (::write(wake_[1], &stop, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    for (const int fd : {listener_, wake_[0], wake_[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

void SilentXServer::serve() {
    // What each client has sent of its setup request, until it is let in;
    // what it sends after that is read and dropped.
    std::map<int, std::vector<std::uint8_t>> clients;
    std::map<int, bool> letIn;
    for (;;) {
        std::vector<pollfd> ready = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const auto& [fd, received] : clients)
            ready.push_back({fd, POLLIN, 0});
        if (::poll(ready.data(), ready.size(), -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready[0].revents != 0)
            break;
        if (ready[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0)
                clients[client];
        }
        for (std::size_t i = 2; i < ready.size(); ++i) {
            if (ready[i].revents == 0)
                continue;
            const int fd = ready[i].fd;
            std::uint8_t buffer[4096];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                if (n < 0 && errno == EINTR)
                    continue;
                ::close(fd);
                clients.erase(fd);
                letIn.erase(fd);
                continue;
            }
            if (letIn[fd])
                continue; // requests go unanswered
            std::vector<std::uint8_t>& received = clients[fd];
            received.insert(received.end(), buffer, buffer + n);
            if (received.size() < 12 || received.size() < setupRequestLength(received))
                continue;
            const std::vector<std::uint8_t> reply = setupReply(received[0] == 'B');
            // A few hundred bytes: the socket takes them at once.
            if (::write(fd, reply.data(), reply.size()) == static_cast<ssize_t>(reply.size())) {
                letIn[fd] = true;
                received.clear();
                ++clientsLetIn_;
            }
        }
    }
    for (const auto& [fd, received] : clients)
        ::close(fd);
}
