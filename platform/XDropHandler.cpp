/*
 * Accepts drops from other X programs onto editable text controls by watching XDND client messages
 * in a native event filter. One drag is followed from enter through positions; on the drop, Qt is
 * shown a leave instead, the text control under the point is found, and the place is kept as a
 * PendingInsert. The dragged text is then read in the background through XSelectionReader, and the
 * source is told the outcome with XdndFinished. ensure() creates the single handler, and does so
 * only when an XSelectionReader exists.
 */
#include "platform/XDropHandler.h"

#include "platform/TextArea.h"
#include "platform/TextPaste.h"
#include "platform/XSelectionReader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {

void XDropHandler::ensure() {
    // Reset when the clipboard deletes the handler, so a later call can make a new one.
    static QPointer<XDropHandler> handler;
    if (handler || !XSelectionReader::instance())
        return;
    handler =
        new XDropHandler(XSelectionReader::instance()->connection(), QGuiApplication::clipboard());
}

// A child of the QClipboard, which Qt deletes while its X connection is
// still open.
XDropHandler::XDropHandler(xcb_connection_t* connection, QObject* parent)
    : QObject(parent), connection_(connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // The first screen's root, against which drop positions are translated.
    root_ = xcb_setup_roots_iterator(setup).data->root;
    idBase_ = setup->resource_id_base;
    idMask_ = setup->resource_id_mask;
    // Interning fills each named field with its atom.
    const XSelectionReader::AtomSlot atoms[] = {
        {"XdndEnter", &enter_},           {"XdndPosition", &position_},
        {"XdndLeave", &leave_},           {"XdndDrop", &drop_},
        {"XdndFinished", &finished_},     {"XdndTypeList", &typeList_},
        {"XdndActionCopy", &actionCopy_}, {"XdndSelection", &selection_},
    };
    XSelectionReader::intern(connection_, atoms);
    qGuiApp->installNativeEventFilter(this);
}

// Every window of this process has an id from the range the server gave its
// connection.
bool XDropHandler::isOurs(xcb_window_t window) const {
    // Example: base 0x1200000, mask 0x1fffff; window 0x12000a3 with the mask bits cleared is
    // 0x1200000, so it is ours.
    return (window & ~idMask_) == idBase_;
}

bool XDropHandler::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t")
        return false;
    auto* event = static_cast<xcb_generic_event_t*>(message);
    // The high bit only marks events sent by another client, so it is masked off.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
    if (client->format != 32)
        return false;
    const std::uint32_t* data = client->data.data32;
    const xcb_window_t source = data[0];
    if (client->type == enter_) {
        // Any enter ends the drag being followed; drags from this process are left to Qt alone.
        drag_.reset();
        if (isOurs(source))
            return false;
        // Bit 0 of data[1] says the source lists more types in XdndTypeList; data[2..4] hold up to
        // three types.
        Drag drag{source, client->window, {}, (data[1] & 1) != 0, 0};
        for (int i = 2; i < 5; ++i) {
            if (data[i] != XCB_NONE)
                drag.types.push_back(data[i]);
        }
        drag_ = std::move(drag);
        // Returning false lets Qt handle every XDND message as well.
        return false;
    }
    if (!drag_ || source != drag_->source || client->window != drag_->window)
        return false;
    if (client->type == position_) {
        // The root position packed as x in the high 16 bits and y in the low.
        drag_->rootPosition = data[2];
    } else if (client->type == leave_) {
        drag_.reset();
    } else if (client->type == drop_) {
        const Drag dropped = std::move(*drag_);
        drag_.reset();
        // Qt ends its drag as for a leave, and never reads the data.
        client->type = leave_;
        // data[2] of a drop is the timestamp used to read the selection.
        drop(dropped, data[2]);
    }
    return false;
}

// The editable text control under the drop, and the drop's point in its
// coordinates, or nullptr.
QWidget* XDropHandler::textControlAt(const Drag& drag, QPoint* at) const {
    QWidget* top = QWidget::find(drag.window);
    if (!top)
        return nullptr;
    // Signed 16-bit halves: 0x00640032 gives x 100, y 50.
    const auto x = static_cast<std::int16_t>(drag.rootPosition >> 16);
    const auto y = static_cast<std::int16_t>(drag.rootPosition & 0xffff);
    xcb_translate_coordinates_reply_t* reply = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, root_, drag.window, x, y), nullptr);
    if (!reply)
        return nullptr;
    // X coordinates are device pixels; at ratio 2, (200, 100) becomes (100, 50).
    const qreal ratio = top->devicePixelRatioF();
    const QPoint local = QPointF(reply->dst_x / ratio, reply->dst_y / ratio).toPoint();
    std::free(reply);
    const auto take = [&](QWidget* control, bool readOnly) -> QWidget* {
        if (readOnly || !control->acceptDrops())
            return nullptr;
        *at = control->mapFrom(top, local);
        return control;
    };
    // The innermost line edit or TextArea decides; if it is read-only or refuses drops, the drop
    // is refused rather than passed to an outer control.
    for (QWidget* widget = top->childAt(local); widget; widget = widget->parentWidget()) {
        if (auto* edit = qobject_cast<QLineEdit*>(widget))
            return take(edit, edit->isReadOnly());
        if (auto* area = qobject_cast<TextArea*>(widget))
            return take(area, area->isReadOnly());
        if (widget == top)
            break;
    }
    return nullptr;
}

// The formats the source announced: three in XdndEnter, or all in its
// XdndTypeList, read as far as the bound on targets.
std::vector<xcb_atom_t> XDropHandler::typesOf(const Drag& drag) const {
    if (!drag.moreTypes)
        return drag.types;
    std::vector<xcb_atom_t> types;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, drag.source, typeList_, XCB_ATOM_ATOM, 0, kMaxTargets),
        nullptr);
    // A failed read or another format leaves no types, so the drop is refused.
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = std::min<int>(xcb_get_property_value_length(reply) / 4, kMaxTargets);
        types.assign(atoms, atoms + count);
    }
    std::free(reply);
    return types;
}

void XDropHandler::drop(const Drag& drag, xcb_timestamp_t time) {
    QPoint at;
    QWidget* target = textControlAt(drag, &at);
    const std::vector<xcb_atom_t> types = target ? typesOf(drag) : std::vector<xcb_atom_t>{};
    // Refused at once, so the source never waits on a drop that cannot land.
    if (!target || types.empty()) {
        finished(drag, false);
        return;
    }
    // Where the text goes, following the edits made while it is read, as a
    // paste's place does.
    int position = 0;
    if (auto* edit = qobject_cast<QLineEdit*>(target))
        position = edit->cursorPositionAt(at);
    else if (auto* area = qobject_cast<TextArea*>(target))
        position = area->cursorForPosition(area->viewport()->mapFrom(area, at)).position();
    // The shared place lives in the callback until it runs; no text (a failed or late read) counts
    // as refused, and no XdndFinished is sent once the handler is gone.
    XSelectionReader::instance()->read(
        selection_, time, types,
        [self = QPointer<const XDropHandler>(this), drag,
         place = std::make_shared<PendingInsert>(target, position, position)](
            std::optional<QString> text) {
            const bool accepted = text && place->insert(*text);
            if (self)
                self->finished(drag, accepted);
        });
}

// Tells the source the drop is over, so that it can end its drag.
void XDropHandler::finished(const Drag& drag, bool accepted) const {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = drag.source;
    message.type = finished_;
    // data[0] is the target window, data[1] bit 0 the acceptance, data[2] the action taken.
    message.data.data32[0] = drag.window;
    message.data.data32[1] = accepted ? 1 : 0;
    message.data.data32[2] = accepted ? actionCopy_ : XCB_NONE;
    xcb_send_event(connection_, 0, drag.source, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    // Flushed at once, so the source hears the outcome without waiting for Qt's next flush.
    xcb_flush(connection_);
}

} // namespace platform
