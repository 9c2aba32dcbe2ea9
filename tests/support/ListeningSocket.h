/*
 * Opens a Unix stream socket bound to the given path and listening on it, but never accepts:
 * clients that connect wait in the kernel's queue of up to 16 and read nothing. listening() tells
 * whether socket, bind and listen all succeeded; the destructor closes the descriptor either way.
 */
#pragma once
// A Unix socket that takes connections and says nothing, as a Wayland
// compositor's socket appears to a client that only connects.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class ListeningSocket {
public:
    explicit ListeningSocket(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // A name that fills sun_path would leave no terminating zero, so it is refused and
        // listening_ stays false.
        if (fd_ < 0 || name.size() >= static_cast<qsizetype>(sizeof address.sun_path))
            return;
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 16) == 0;
    }
    ~ListeningSocket() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    bool listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};
