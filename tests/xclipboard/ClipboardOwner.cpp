// clipboard_owner: takes an X selection on $DISPLAY (CLIPBOARD unless
// told otherwise) and answers the requests for it as told, so that tests can
// play the program that holds the clipboard, the mouse selection or a drag.
//   clipboard_owner [--selection NAME] MODE...
//   silent                  never answers
//   hold TEXT               keeps every request until told "answer", then
//                           answers as "offer TEXT"
//   offer TEXT              answers at once: TEXT as UTF8_STRING
//   repeat N TEXT           answers at once: TEXT N times over as UTF8_STRING
//   image                   answers at once: only image/png, no data
//   targets N TEXT          offers N targets (UTF8_STRING second, then
//                           predefined atoms over and over); TEXT as UTF8_STRING
//   incr LENGTH CHUNK CLAIM [MS]
//                           answers UTF8_STRING incrementally (INCR): LENGTH
//                           digits in chunks of CHUNK bytes, announcing CLAIM
//                           bytes (0: the true size), each chunk (and the
//                           empty one that ends it) MS milliseconds after the
//                           requestor took the last (0: at once)
//   slow MS TEXT            answers each request MS milliseconds after it came
//   none                    takes no selection (a drag source that is not
//                           the selection's owner)
// Prints "ready" once it holds the selection. Lines on stdin: "ping" prints
// "pong N", N the requests received so far, counting every request the
// server handled before the ping; "answer" answers the held requests and
// every later one; "drag WINDOW X Y" drags over the X window WINDOW (decimal)
// at the root position X Y and drops there (XDND, the selection being
// XdndSelection), printing "status A" for the target's first answer (A 1:
// it takes the drop) and "finished A" when the target says it is done
// (A 1: it took the text). Ends at the end of stdin.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

enum class Mode { Silent, Hold, Offer, Image, Targets, Incr, Slow, None };

// A text sent incrementally, one chunk each time the requestor deletes the
// last.
struct Transfer {
    xcb_window_t requestor;
    xcb_atom_t property;
    std::size_t sent = 0;
    bool done = false;
    std::optional<std::chrono::steady_clock::time_point> due; // the next chunk
};

struct Delayed {
    xcb_selection_request_event_t request;
    Clock::time_point due;
};

struct Owner {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t selection = XCB_NONE;
    xcb_atom_t targets = XCB_NONE;
    xcb_atom_t utf8 = XCB_NONE;
    xcb_atom_t textPlainUtf8 = XCB_NONE;
    xcb_atom_t png = XCB_NONE;
    xcb_atom_t incr = XCB_NONE;
    xcb_atom_t xdndEnter = XCB_NONE;
    xcb_atom_t xdndPosition = XCB_NONE;
    xcb_atom_t xdndStatus = XCB_NONE;
    xcb_atom_t xdndDrop = XCB_NONE;
    xcb_atom_t xdndFinished = XCB_NONE;
    xcb_atom_t xdndActionCopy = XCB_NONE;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    Mode mode = Mode::Offer;
    std::string text;
    std::uint32_t targetCount = 2;
    std::size_t chunk = 0;
    std::uint32_t claim = 0;
    int delayMs = 0;
    bool answering = false;
    std::vector<xcb_selection_request_event_t> held;
    std::vector<Delayed> delayed;
    std::vector<Transfer> transfers;
    int requests = 0;
    // The drag in progress: the target window, waiting for its first status.
    xcb_window_t dragTarget = XCB_NONE;
    bool dropped = false;
};

xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void notify(Owner& owner, const xcb_selection_request_event_t& request, xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(owner.connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(owner.connection);
}

void answerTargets(Owner& owner, const xcb_selection_request_event_t& request,
                   xcb_atom_t property) {
    std::vector<xcb_atom_t> list = {owner.targets};
    list.push_back(owner.mode == Mode::Image ? owner.png : owner.utf8);
    // Predefined atoms (1 to 68), as many times as it takes.
    for (std::uint32_t i = 0; list.size() < owner.targetCount; ++i)
        list.push_back(1 + i % 68);
    xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                        XCB_ATOM_ATOM, 32, static_cast<uint32_t>(list.size()), list.data());
}

void answer(Owner& owner, const xcb_selection_request_event_t& request) {
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    const bool text = owner.mode != Mode::Image;
    if (request.target == owner.targets) {
        answerTargets(owner, request, property);
    } else if (text && request.target == owner.utf8 && owner.mode == Mode::Incr) {
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(owner.connection, request.requestor, XCB_CW_EVENT_MASK,
                                     &events);
        const std::uint32_t size =
            owner.claim != 0 ? owner.claim : static_cast<std::uint32_t>(owner.text.size());
        xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            owner.incr, 32, 1, &size);
        owner.transfers.push_back({request.requestor, property, 0, false, std::nullopt});
    } else if (text && request.target == owner.utf8) {
        xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            owner.utf8, 8, static_cast<uint32_t>(owner.text.size()),
                            owner.text.data());
    } else {
        notify(owner, request, XCB_NONE);
        return;
    }
    notify(owner, request, property);
}

// The requestor deleted the last chunk: the next one, and an empty one last.
void sendChunk(Owner& owner, Transfer& transfer) {
    const std::size_t size = std::min(owner.chunk, owner.text.size() - transfer.sent);
    xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, transfer.requestor,
                        transfer.property, owner.utf8, 8, static_cast<uint32_t>(size),
                        owner.text.data() + transfer.sent);
    xcb_flush(owner.connection);
    transfer.sent += size;
    transfer.done = size == 0;
}

void clientMessage(Owner& owner, const xcb_client_message_event_t& message) {
    if (message.type == owner.xdndStatus) {
        say("status " + std::to_string(message.data.data32[1] & 1));
        if (owner.dragTarget != XCB_NONE && !owner.dropped) {
            owner.dropped = true;
            xcb_client_message_event_t drop{};
            drop.response_type = XCB_CLIENT_MESSAGE;
            drop.format = 32;
            drop.window = owner.dragTarget;
            drop.type = owner.xdndDrop;
            drop.data.data32[0] = owner.window;
            drop.data.data32[2] = owner.time;
            xcb_send_event(owner.connection, 0, owner.dragTarget, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&drop));
            xcb_flush(owner.connection);
        }
    } else if (message.type == owner.xdndFinished) {
        say("finished " + std::to_string(message.data.data32[1] & 1));
        owner.dragTarget = XCB_NONE;
    }
}

void receive(Owner& owner, const xcb_selection_request_event_t& request) {
    ++owner.requests;
    if (owner.mode == Mode::Slow)
        owner.delayed.push_back({request, Clock::now() + std::chrono::milliseconds(owner.delayMs)});
    else if (owner.answering)
        answer(owner, request);
    else
        owner.held.push_back(request);
}

// Handles every event that has arrived; errors (a requestor gone) are ignored.
void drain(Owner& owner) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(owner.connection)) {
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST:
            receive(owner, *reinterpret_cast<xcb_selection_request_event_t*>(event));
            break;
        case XCB_PROPERTY_NOTIFY: {
            const auto& changed = *reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (changed.state != XCB_PROPERTY_DELETE)
                break;
            for (Transfer& transfer : owner.transfers) {
                if (transfer.done || transfer.requestor != changed.window ||
                    transfer.property != changed.atom)
                    continue;
                if (owner.delayMs > 0)
                    transfer.due = Clock::now() + std::chrono::milliseconds(owner.delayMs);
                else
                    sendChunk(owner, transfer);
            }
            break;
        }
        case XCB_CLIENT_MESSAGE:
            clientMessage(owner, *reinterpret_cast<xcb_client_message_event_t*>(event));
            break;
        default:
            break;
        }
        std::free(event);
    }
}

// Enters the target window and moves to the position; the drop follows the
// target's first status.
void drag(Owner& owner, xcb_window_t target, int x, int y) {
    owner.dragTarget = target;
    owner.dropped = false;
    xcb_client_message_event_t enter{};
    enter.response_type = XCB_CLIENT_MESSAGE;
    enter.format = 32;
    enter.window = target;
    enter.type = owner.xdndEnter;
    enter.data.data32[0] = owner.window;
    enter.data.data32[1] = 5u << 24; // version 5, three types at most
    enter.data.data32[2] = owner.utf8;
    enter.data.data32[3] = owner.textPlainUtf8;
    xcb_send_event(owner.connection, 0, target, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&enter));
    xcb_client_message_event_t position = enter;
    position.type = owner.xdndPosition;
    position.data.data32[1] = 0;
    position.data.data32[2] = (static_cast<std::uint32_t>(x) << 16) | static_cast<std::uint32_t>(y);
    position.data.data32[3] = owner.time;
    position.data.data32[4] = owner.xdndActionCopy;
    xcb_send_event(owner.connection, 0, target, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&position));
    xcb_flush(owner.connection);
}

void command(Owner& owner, const std::string& line) {
    if (line == "ping") {
        // A round trip: every request sent to this owner before it is here.
        std::free(xcb_get_input_focus_reply(owner.connection, xcb_get_input_focus(owner.connection),
                                            nullptr));
        drain(owner);
        say("pong " + std::to_string(owner.requests));
    } else if (line == "answer") {
        owner.answering = true;
        for (const xcb_selection_request_event_t& request : owner.held)
            answer(owner, request);
        owner.held.clear();
    } else if (line.rfind("drag ", 0) == 0) {
        unsigned long window = 0;
        int x = 0;
        int y = 0;
        if (std::sscanf(line.c_str(), "drag %lu %d %d", &window, &x, &y) == 3)
            drag(owner, static_cast<xcb_window_t>(window), x, y);
    }
}

// A server time of now, from a property change on the owner's own window.
xcb_timestamp_t serverTime(Owner& owner) {
    xcb_change_property(owner.connection, XCB_PROP_MODE_APPEND, owner.window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(owner.connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(owner.connection)) {
        const bool changed = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        const xcb_timestamp_t time =
            changed ? reinterpret_cast<xcb_property_notify_event_t*>(event)->time : 0;
        std::free(event);
        if (changed)
            return time;
    }
    return XCB_CURRENT_TIME;
}

bool parse(Owner& owner, int argc, char** argv) {
    int i = 1;
    std::string selection = "CLIPBOARD";
    if (argc > 2 && std::string(argv[1]) == "--selection") {
        selection = argv[2];
        i = 3;
    }
    owner.selection = intern(owner.connection, selection.c_str());
    const std::string mode = argc > i ? argv[i] : "";
    const auto arg = [&](int k) { return argc > i + k ? std::string(argv[i + k]) : std::string(); };
    owner.answering = true;
    if (mode == "silent") {
        owner.mode = Mode::Silent;
        owner.answering = false;
    } else if (mode == "hold") {
        owner.mode = Mode::Hold;
        owner.text = arg(1);
        owner.answering = false;
    } else if (mode == "offer") {
        owner.text = arg(1);
    } else if (mode == "repeat") {
        for (unsigned long n = std::stoul(arg(1)); n > 0; --n)
            owner.text += arg(2);
    } else if (mode == "image") {
        owner.mode = Mode::Image;
    } else if (mode == "targets") {
        owner.mode = Mode::Targets;
        owner.targetCount = static_cast<std::uint32_t>(std::stoul(arg(1)));
        owner.text = arg(2);
    } else if (mode == "incr") {
        owner.mode = Mode::Incr;
        owner.text.assign(std::stoul(arg(1)), '7');
        owner.chunk = std::stoul(arg(2));
        owner.claim = static_cast<std::uint32_t>(std::stoul(arg(3)));
        owner.delayMs = arg(4).empty() ? 0 : std::stoi(arg(4));
    } else if (mode == "slow") {
        owner.mode = Mode::Slow;
        owner.delayMs = std::stoi(arg(1));
        owner.text = arg(2);
    } else if (mode == "none") {
        owner.mode = Mode::None;
    } else {
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    Owner owner;
    int screen = 0;
    owner.connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(owner.connection)) {
        std::fprintf(stderr, "clipboard_owner: cannot open the display\n");
        return 1;
    }
    if (!parse(owner, argc, argv)) {
        std::fprintf(stderr,
                     "usage: clipboard_owner [--selection NAME] silent|hold TEXT|offer "
                     "TEXT|repeat N TEXT|image|targets N TEXT|incr LENGTH CHUNK CLAIM [MS]|slow "
                     "MS TEXT|none\n");
        return 2;
    }
    owner.root = xcb_setup_roots_iterator(xcb_get_setup(owner.connection)).data->root;
    owner.window = xcb_generate_id(owner.connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(owner.connection, XCB_COPY_FROM_PARENT, owner.window, owner.root, 0, 0, 1, 1,
                      0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    owner.targets = intern(owner.connection, "TARGETS");
    owner.utf8 = intern(owner.connection, "UTF8_STRING");
    owner.textPlainUtf8 = intern(owner.connection, "text/plain;charset=utf-8");
    owner.png = intern(owner.connection, "image/png");
    owner.incr = intern(owner.connection, "INCR");
    owner.xdndEnter = intern(owner.connection, "XdndEnter");
    owner.xdndPosition = intern(owner.connection, "XdndPosition");
    owner.xdndStatus = intern(owner.connection, "XdndStatus");
    owner.xdndDrop = intern(owner.connection, "XdndDrop");
    owner.xdndFinished = intern(owner.connection, "XdndFinished");
    owner.xdndActionCopy = intern(owner.connection, "XdndActionCopy");
    owner.time = serverTime(owner);
    if (owner.mode != Mode::None) {
        xcb_set_selection_owner(owner.connection, owner.window, owner.selection, owner.time);
        xcb_get_selection_owner_reply_t* holder = xcb_get_selection_owner_reply(
            owner.connection, xcb_get_selection_owner(owner.connection, owner.selection), nullptr);
        const bool holds = holder && holder->owner == owner.window;
        std::free(holder);
        if (!holds) {
            std::fprintf(stderr, "clipboard_owner: cannot take the selection\n");
            return 1;
        }
    }
    say("ready");

    std::string input;
    for (;;) {
        // Slow answers and chunks fall due.
        const Clock::time_point now = Clock::now();
        for (auto it = owner.delayed.begin(); it != owner.delayed.end();) {
            if (it->due <= now) {
                answer(owner, it->request);
                it = owner.delayed.erase(it);
            } else {
                ++it;
            }
        }
        for (Transfer& transfer : owner.transfers) {
            if (transfer.due && *transfer.due <= now) {
                transfer.due.reset();
                sendChunk(owner, transfer);
            }
        }
        // Sending may have read events into xcb's queue, and poll does not
        // wake for those: every one is handled before it waits.
        drain(owner);
        if (xcb_connection_has_error(owner.connection))
            return 1;
        // The first slow answer still to come; one that fell due meanwhile
        // ends the wait at once.
        const Clock::time_point later = Clock::now();
        int timeout = -1;
        const auto wait = [&](Clock::time_point due) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(due - later);
            const int ms = static_cast<int>(std::max<long long>(left.count(), 0));
            timeout = timeout < 0 ? ms : std::min(timeout, ms);
        };
        for (const Delayed& delayed : owner.delayed)
            wait(delayed.due);
        for (const Transfer& transfer : owner.transfers) {
            if (transfer.due)
                wait(*transfer.due);
        }
        pollfd ready[2] = {{xcb_get_file_descriptor(owner.connection), POLLIN, 0},
                           {STDIN_FILENO, POLLIN, 0}};
        if (::poll(ready, 2, timeout) <= 0)
            continue;
        if (ready[1].revents == 0)
            continue;
        char buffer[256];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        input.append(buffer, static_cast<std::size_t>(n));
        for (std::size_t end; (end = input.find('\n')) != std::string::npos;) {
            command(owner, input.substr(0, end));
            input.erase(0, end + 1);
        }
    }
    xcb_disconnect(owner.connection);
    return 0;
}
