/*
 * Finds a display number that no X server on the machine uses and listens on the abstract Unix
 * socket for it. It makes up to 100 random tries in 20000–60000, skips any number whose socket
 * file or lock file exists under /tmp, and returns the first socket that both binds and listens.
 * When every try fails it returns listener -1 and number -1.
 */
#include "support/AbstractXDisplay.h"

#include <cstddef>
#include <cstring>
#include <random>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

AbstractXDisplay listenAsFreeXDisplay() {
    std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> numbers(20000, 60000);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int number = numbers(random);
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
        const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
        if (::access(path.c_str(), F_OK) == 0 || ::access(lock.c_str(), F_OK) == 0)
            continue;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, path.data(), path.size()); // abstract: leading zero
        const auto length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
            ::listen(fd, 16) == 0)
            return {fd, number};
        if (fd >= 0)
            ::close(fd);
    }
    return {};
}
