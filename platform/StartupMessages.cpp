#include "platform/StartupMessages.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// A message held during start-up, with copies of what its context points
// to.
struct HeldMessage {
    QtMsgType type;
    int line;
    QByteArray file;
    QByteArray function;
    QByteArray category;
    QString text;
};

// Qt takes a plain function as its message handler, so the hold is global.
// It is never destroyed: another thread may still be inside the handler
// when the hold ends.
struct Hold {
    std::mutex mutex;
    StartupMessages::FatalHandler onFatal;
    QtMessageHandler previous = nullptr;
    bool holding = false;
    std::vector<HeldMessage> held;
    int realStderr = -1; // while stderr is held
    int memory = -1;     // what stderr receives meanwhile
};

Hold& hold() {
    static auto* state = new Hold;
    return *state;
}

// Where the one line of a failed start goes.
std::atomic<int> lineDescriptor{STDERR_FILENO};

const char* orNull(const QByteArray& bytes) {
    return bytes.isNull() ? nullptr : bytes.constData();
}

// Passes on what is held, in order; under the lock, so that a message
// from another thread cannot pass ahead of them.
void passOnHeld(Hold& h) {
    for (const HeldMessage& message : h.held) {
        const QMessageLogContext context(orNull(message.file), message.line,
                                         orNull(message.function), orNull(message.category));
        h.previous(message.type, context, message.text);
    }
    h.held.clear();
    h.held.shrink_to_fit();
    h.holding = false;
}

void handleMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Hold& h = hold();
    std::unique_lock lock(h.mutex);
    if (type == QtFatalMsg && h.onFatal) {
        const StartupMessages::FatalHandler onFatal = h.onFatal;
        lock.unlock();
        const QByteArray message = text.toLocal8Bit();
        onFatal(std::string_view(message.constData(), static_cast<std::size_t>(message.size())));
        lock.lock(); // not reached when the handler ends the start, as it does
    }
    if (h.holding && type != QtFatalMsg) {
        if (h.held.size() < StartupMessages::kMaxHeldMessages) {
            h.held.push_back({type, context.line, QByteArray(context.file),
                              QByteArray(context.function), QByteArray(context.category), text});
            return;
        }
        passOnHeld(h);
    }
    if (h.previous)
        h.previous(type, context, text);
}

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace

StartupMessages::StartupMessages(FatalHandler onFatal) {
    Hold& h = hold();
    {
        const std::lock_guard lock(h.mutex);
        h.onFatal = std::move(onFatal);
        h.holding = true;
        h.held.clear();
        // Without a stderr of its own, or room for the memory file, the
        // process writes where it always does; only a refusal's reason is
        // then missing from the line.
        std::fflush(stderr);
        const int memory = ::memfd_create("startup-stderr", MFD_CLOEXEC);
        const int real = memory >= 0 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
        if (real >= 0 && ::dup2(memory, STDERR_FILENO) >= 0) {
            h.realStderr = real;
            h.memory = memory;
            lineDescriptor = real;
        } else {
            if (real >= 0)
                ::close(real);
            if (memory >= 0)
                ::close(memory);
        }
        h.previous = qInstallMessageHandler(handleMessage);
    }
}

StartupMessages::~StartupMessages() {
    stop();
}

void StartupMessages::giveBackStderr(bool passOn) {
    Hold& h = hold();
    if (h.realStderr < 0)
        return;
    std::fflush(stderr);
    ::dup2(h.realStderr, STDERR_FILENO);
    lineDescriptor = STDERR_FILENO;
    if (passOn) {
        char buffer[4096];
        off_t offset = 0;
        for (;;) {
            const ssize_t got = ::pread(h.memory, buffer, sizeof buffer, offset);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            writeAll(STDERR_FILENO, buffer, static_cast<std::size_t>(got));
            offset += got;
        }
    }
    ::close(h.realStderr);
    ::close(h.memory);
    h.realStderr = h.memory = -1;
}

void StartupMessages::built() {
    Hold& h = hold();
    const std::lock_guard lock(h.mutex);
    giveBackStderr(true);
}

void StartupMessages::stop() {
    Hold& h = hold();
    const std::lock_guard lock(h.mutex);
    giveBackStderr(true);
    if (h.holding)
        passOnHeld(h);
    if (!h.onFatal)
        return;
    h.onFatal = nullptr;
    qInstallMessageHandler(h.previous);
}

int StartupMessages::heldStderr() const {
    Hold& h = hold();
    const std::lock_guard lock(h.mutex);
    return h.memory >= 0 ? ::fcntl(h.memory, F_DUPFD_CLOEXEC, 0) : -1;
}

void endStartUp(std::string_view line) {
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) {
        for (;;)
            ::pause();
    }
    std::string text(line);
    text += '\n';
    writeAll(lineDescriptor, text.data(), text.size());
    // Nothing is cleaned up: the application object may be half built or in
    // use by the thread that is stuck inside Qt.
    ::_exit(1);
}

} // namespace platform
