/*
 * Watches Qt's native X events for XDND client messages from other programs' windows and follows
 * one drag at a time in drag_: XdndEnter starts it, XdndPosition updates its root position,
 * XdndLeave forgets it and XdndDrop hands it to drop(). drop() asks the target for an Insert at
 * the point translated into the window, gathers the offered types, and starts a background read of
 * XdndSelection through the shared XSelectionReader. The read's callback inserts the text and
 * sends XdndFinished. Every event still goes on to Qt, which sees a drop rewritten as a leave.
 */
#include "platform/x11/XDropHandler.h"

#include "platform/core/ClipboardChild.h"
#include "platform/x11/XSelectionReader.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>

namespace platform {

void XDropHandler::ensure(Target target) {
    clipboardChild<XDropHandler>([target](QClipboard* clipboard) -> XDropHandler* {
        XSelectionReader* reader = XSelectionReader::instance();
        // No reader without Qt's xcb connection, and then no handler either.
        return reader ? new XDropHandler(*reader, target, clipboard) : nullptr;
    });
}

XDropHandler::XDropHandler(XSelectionReader& reader, Target target, QObject* parent)
    : QObject(parent), reader_(&reader), target_(target) {
    qGuiApp->installNativeEventFilter(this);
}

bool XDropHandler::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    // reader_ is a QPointer, so the filter goes idle once the reader has been destroyed.
    if (type != "xcb_generic_event_t" || !reader_)
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The top bit marks an event sent by another client, which is how XDND messages arrive;
    // masking it lets them match.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
    if (client->format != 32)
        return false;
    XConnection& x = reader_->connection();
    const std::uint32_t* data = client->data.data32;
    // In every XDND message, data32[0] is the source window.
    const xcb_window_t source = data[0];
    if (client->type == x.atom(XAtom::XdndEnter)) {
        // A new enter replaces any drag still followed, even one from our own windows, which are
        // left to Qt.
        drag_.reset();
        if (x.isOurs(source))
            return false;
        // Bit 0 of data[1] says the source has more than three types, listed in its XdndTypeList;
        // data[2..4] hold the first three, with XCB_NONE in unused slots.
        Drag drag{source, client->window, {}, (data[1] & 1) != 0, 0};
        for (int i = 2; i < 5; ++i) {
            if (data[i] != XCB_NONE)
                drag.types.push_back(data[i]);
        }
        drag_ = std::move(drag);
        return false;
    }
    // A message from another source or for another window is left to Qt alone.
    if (!drag_ || source != drag_->source || client->window != drag_->window)
        return false;
    if (client->type == x.atom(XAtom::XdndPosition)) {
        // data[2] packs x into the high 16 bits and y into the low 16 bits.
        drag_->rootPosition = data[2];
    } else if (client->type == x.atom(XAtom::XdndLeave)) {
        drag_.reset();
    } else if (client->type == x.atom(XAtom::XdndDrop)) {
        const Drag dropped = std::move(*drag_);
        drag_.reset();
        // Qt ends its drag as for a leave, and never reads the data.
        client->type = x.atom(XAtom::XdndLeave);
        // data[2] of XdndDrop is the drop's timestamp, so the selection is read as of the drop.
        drop(dropped, data[2]);
    }
    // Always false, so Qt still handles each event.
    return false;
}

// The drop's point in the window's own pixels.
std::optional<QPoint> XDropHandler::pointIn(const Drag& drag) const {
    xcb_connection_t* connection = reader_->connection().get();
    // The halves are signed, so a point left of or above the root's origin comes out negative.
    const auto x = static_cast<std::int16_t>(drag.rootPosition >> 16);
    const auto y = static_cast<std::int16_t>(drag.rootPosition & 0xffff);
    // A blocking round trip to the server, not to the source.
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, reader_->connection().root(), drag.window, x, y),
        nullptr);
    // No reply, for example because the window is gone: the drop is refused.
    if (!reply)
        return std::nullopt;
    const QPoint point(reply->dst_x, reply->dst_y);
    std::free(reply);
    return point;
}

// The formats the source announced: three in XdndEnter, or all in its
// XdndTypeList, read as far as the bound on targets.
std::vector<xcb_atom_t> XDropHandler::typesOf(const Drag& drag) const {
    if (!drag.moreTypes)
        return drag.types;
    XConnection& x = reader_->connection();
    std::vector<xcb_atom_t> types;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x.get(),
        xcb_get_property(x.get(), 0, drag.source, x.atom(XAtom::XdndTypeList), XCB_ATOM_ATOM, 0,
                         kMaxTargets),
        nullptr);
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes; divided by 4 it gives the number of atoms.
        const int count = std::min<int>(xcb_get_property_value_length(reply) / 4, kMaxTargets);
        types.assign(atoms, atoms + count);
    }
    std::free(reply);
    return types;
}

void XDropHandler::drop(const Drag& drag, xcb_timestamp_t time) {
    const std::optional<QPoint> point = pointIn(drag);
    // Without a point or a taker the Insert stays empty: the types are not read and the source is
    // told of a refusal.
    Insert insert = point ? target_(static_cast<WId>(drag.window), *point) : Insert{};
    const std::vector<xcb_atom_t> types = insert ? typesOf(drag) : std::vector<xcb_atom_t>{};
    if (!insert || types.empty()) {
        finished(drag, false);
        return;
    }
    // The callback keeps its own copies of the drag and the insert. If the handler is gone by the
    // time the read ends, no XdndFinished is sent.
    reader_->read(reader_->connection().atom(XAtom::XdndSelection), time, types,
                  [self = QPointer<const XDropHandler>(this), drag,
                   insert = std::move(insert)](std::optional<QString> text) {
                      // No text, from a timeout or a refusing owner, counts as not accepted.
                      const bool accepted = text && insert(*text);
                      if (self)
                          self->finished(drag, accepted);
                  });
}

// Tells the source the drop is over, so that it can end its drag.
void XDropHandler::finished(const Drag& drag, bool accepted) const {
    if (!reader_)
        return;
    XConnection& x = reader_->connection();
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = drag.source;
    message.type = x.atom(XAtom::XdndFinished);
    message.data.data32[0] = drag.window;
    message.data.data32[1] = accepted ? 1 : 0;
    // data32[1] bit 0 reports acceptance; data32[2] is the action taken, or none.
    message.data.data32[2] = accepted ? x.atom(XAtom::XdndActionCopy) : XCB_NONE;
    // No propagation and an empty mask deliver the message to the client that created the source
    // window.
    xcb_send_event(x.get(), 0, drag.source, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(x.get());
}

} // namespace platform
