// clipboard_owner: takes the X clipboard (CLIPBOARD) on $DISPLAY and answers
// the requests for it as told, so that tests can play the program that holds
// the clipboard.
//   clipboard_owner silent      never answers
//   clipboard_owner hold TEXT   keeps every request until told "answer",
//                               then answers as "offer TEXT"
//   clipboard_owner offer TEXT  answers at once: TEXT as UTF8_STRING
//   clipboard_owner image       answers at once: only image/png, no data
// Prints "ready" once it holds the clipboard. Lines on stdin: "ping" prints
// "pong N", N the requests received so far, counting every request the
// server handled before the ping; "answer" answers the held requests and
// every later one. Ends at the end of stdin.
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Owner {
    xcb_connection_t* connection = nullptr;
    xcb_window_t window = XCB_NONE;
    xcb_atom_t clipboard = XCB_NONE;
    xcb_atom_t targets = XCB_NONE;
    xcb_atom_t utf8 = XCB_NONE;
    xcb_atom_t png = XCB_NONE;
    bool offersText = true;
    std::string text;
    bool answering = false;
    std::vector<xcb_selection_request_event_t> held;
    int requests = 0;
};

xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

void answer(Owner& owner, const xcb_selection_request_event_t& request) {
    const xcb_atom_t property = request.property == XCB_NONE ? request.target : request.property;
    bool given = false;
    if (request.target == owner.targets) {
        const xcb_atom_t list[] = {owner.targets, owner.offersText ? owner.utf8 : owner.png};
        xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            XCB_ATOM_ATOM, 32, 2, list);
        given = true;
    } else if (owner.offersText && request.target == owner.utf8) {
        xcb_change_property(owner.connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                            owner.utf8, 8, static_cast<uint32_t>(owner.text.size()),
                            owner.text.data());
        given = true;
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = given ? property : XCB_NONE;
    xcb_send_event(owner.connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(owner.connection);
}

// Handles every event that has arrived; errors (a requestor gone) are ignored.
void drain(Owner& owner) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(owner.connection)) {
        if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
            const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
            ++owner.requests;
            if (owner.answering)
                answer(owner, request);
            else
                owner.held.push_back(request);
        }
        std::free(event);
    }
}

void command(Owner& owner, const std::string& line) {
    if (line == "ping") {
        // A round trip: every request sent to this owner before it is here.
        std::free(xcb_get_input_focus_reply(owner.connection, xcb_get_input_focus(owner.connection),
                                            nullptr));
        drain(owner);
        std::printf("pong %d\n", owner.requests);
        std::fflush(stdout);
    } else if (line == "answer") {
        owner.answering = true;
        for (const xcb_selection_request_event_t& request : owner.held)
            answer(owner, request);
        owner.held.clear();
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    Owner owner;
    if (mode == "offer" || mode == "hold") {
        owner.text = argc > 2 ? argv[2] : "";
        owner.answering = mode == "offer";
    } else if (mode == "image") {
        owner.offersText = false;
        owner.answering = true;
    } else if (mode != "silent") {
        std::fprintf(stderr, "usage: clipboard_owner silent|hold TEXT|offer TEXT|image\n");
        return 2;
    }
    int screen = 0;
    owner.connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(owner.connection)) {
        std::fprintf(stderr, "clipboard_owner: cannot open the display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(owner.connection)).data->root;
    owner.window = xcb_generate_id(owner.connection);
    xcb_create_window(owner.connection, XCB_COPY_FROM_PARENT, owner.window, root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    owner.clipboard = intern(owner.connection, "CLIPBOARD");
    owner.targets = intern(owner.connection, "TARGETS");
    owner.utf8 = intern(owner.connection, "UTF8_STRING");
    owner.png = intern(owner.connection, "image/png");
    xcb_set_selection_owner(owner.connection, owner.window, owner.clipboard, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* holder = xcb_get_selection_owner_reply(
        owner.connection, xcb_get_selection_owner(owner.connection, owner.clipboard), nullptr);
    const bool holds = holder && holder->owner == owner.window;
    std::free(holder);
    if (!holds) {
        std::fprintf(stderr, "clipboard_owner: cannot take the clipboard\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::string input;
    for (;;) {
        drain(owner);
        if (xcb_connection_has_error(owner.connection))
            return 1;
        pollfd ready[2] = {{xcb_get_file_descriptor(owner.connection), POLLIN, 0},
                           {STDIN_FILENO, POLLIN, 0}};
        if (::poll(ready, 2, -1) < 0)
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
