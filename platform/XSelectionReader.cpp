/*
 * Reads another program's selection as text without blocking the event loop. read makes a fresh
 * input-only requestor window and asks the owner to convert the selection: to TARGETS first when
 * no targets are given, then to the chosen text target. It returns at once. The owner's answers
 * arrive through nativeEventFilter, where SelectionNotify goes to onNotify and PropertyNotify to
 * onProperty; together they move step_ through Targets, Data and Incremental. Every path, timers
 * included, ends in finish, which destroys the window, resets the state and hands done the text or
 * nothing.
 */
#include "platform/XSelectionReader.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// STRING is Latin-1; every other text target is read as UTF-8. Owners often
// end a text with a NUL.
QString decode(xcb_atom_t type, QByteArray bytes) {
    // Every trailing NUL is stripped, so "ab\0\0" decodes as "ab"; NULs inside the text are kept.
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return type == XCB_ATOM_STRING ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

} // namespace

void XSelectionReader::intern(xcb_connection_t* connection, std::span<const AtomSlot> atoms) {
    // All requests are sent before any reply is awaited, so N names cost one round trip rather
    // than N.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(atoms.size());
    for (const AtomSlot& slot : atoms) {
        cookies.push_back(xcb_intern_atom(
            connection, 0, static_cast<std::uint16_t>(std::strlen(slot.name)), slot.name));
    }
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        // A failed request gives a null reply and leaves XCB_NONE in its slot; textTarget skips
        // such slots.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        *atoms[i].atom = reply ? reply->atom : XCB_NONE;
        // xcb allocates the reply with malloc; free on a null reply does nothing.
        std::free(reply);
    }
}

// One name is wrapped in a single slot so that it goes through the batched path.
xcb_atom_t XSelectionReader::intern(xcb_connection_t* connection, const char* name) {
    xcb_atom_t atom = XCB_NONE;
    const AtomSlot slot{name, &atom};
    intern(connection, {&slot, 1});
    return atom;
}

XSelectionReader* XSelectionReader::instance() {
    static QPointer<XSelectionReader> reader;
    // The QPointer clears itself when the clipboard deletes its child, so a later application
    // object gets a new reader.
    if (!reader && qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (x11 && x11->connection() && clipboard)
            reader = new XSelectionReader(x11->connection(), clipboard);
    }
    return reader;
}

// A child of the QClipboard, which Qt deletes while its X connection is
// still open.
XSelectionReader::XSelectionReader(xcb_connection_t* connection, QObject* parent)
    : QObject(parent), connection_(connection) {
    // The first screen's root is the parent of every requestor window.
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    std::vector<AtomSlot> atoms{{"CLIPBOARD", &clipboard_},
                                {"TARGETS", &targetsAtom_},
                                {"INCR", &incrAtom_},
                                {"_PASTE_TEXT", &property_}};
    for (std::size_t i = 0; i < kTextTargetNames.size(); ++i)
        atoms.push_back({kTextTargetNames[i], &textTargets_[i]});
    intern(connection_, atoms);
    // Either timer expiring ends the read with nothing; single-shot timers fire once per start.
    for (QTimer* timer : {&answerWait_, &readLimit_}) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    }
    answerWait_.setInterval(kAnswerWait);
    readLimit_.setInterval(kReadLimit);
    // The filter sees every xcb event of the application; nativeEventFilter lets events pass at
    // once while no read is pending.
    qGuiApp->installNativeEventFilter(this);
}

// Destruction during a read only destroys the window; done is not called.
XSelectionReader::~XSelectionReader() {
    if (window_ != XCB_NONE) {
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }
}

void XSelectionReader::read(xcb_atom_t selection, xcb_timestamp_t time,
                            std::vector<xcb_atom_t> targets, Done done) {
    // A pending read is ended first, so its done receives nothing before this read takes over the
    // shared state.
    finish(std::nullopt);
    // Each read gets a new window, so the filter drops any answer addressed to an older read's
    // window.
    window_ = xcb_generate_id(connection_);
    // PropertyChange events are needed for INCR, where each chunk arrives as a new value of the
    // property.
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    selection_ = selection;
    time_ = time;
    done_ = std::move(done);
    bytes_.clear();
    type_ = XCB_NONE;
    // Both timers start here; later, answered restarts answerWait_ but never readLimit_.
    answerWait_.start();
    readLimit_.start();
    if (targets.empty()) {
        step_ = Step::Targets;
        convert(targetsAtom_);
        return;
    }
    // Known targets are cut to kMaxTargets, the same cap that applies to an owner's TARGETS reply.
    targets.resize(std::min<std::size_t>(targets.size(), kMaxTargets));
    const xcb_atom_t target = textTarget(targets.data(), targets.size());
    if (target == XCB_NONE) {
        // Ends from the event loop, as every read does.
        QMetaObject::invokeMethod(
            this,
            [this, window = window_] {
                // The read may have been replaced by then; a newer read's window differs, so it is
                // left running.
                if (window_ == window)
                    finish(std::nullopt);
            },
            Qt::QueuedConnection);
        xcb_flush(connection_);
        return;
    }
    step_ = Step::Data;
    convert(target);
}

void XSelectionReader::convert(xcb_atom_t target) {
    // The owner answers by writing property_ on window_ and sending a SelectionNotify to that
    // window.
    xcb_convert_selection(connection_, window_, selection_, target, property_, time_);
    xcb_flush(connection_);
}

// Preference follows textTargets_, not the owner's order: offered {STRING, UTF8_STRING}, the
// result is UTF8_STRING.
xcb_atom_t XSelectionReader::textTarget(const xcb_atom_t* offered, std::size_t count) const {
    for (const xcb_atom_t wanted : textTargets_) {
        if (wanted != XCB_NONE && std::find(offered, offered + count, wanted) != offered + count)
            return wanted;
    }
    return XCB_NONE;
}

// Reads and deletes the property on the requestor, keeping at most maxBytes.
// A round trip to the X server only, never to the owner.
std::optional<XSelectionReader::Property> XSelectionReader::take(std::uint32_t maxBytes) {
    // delete=1 removes the property as it is read, which an INCR owner waits for. The length is in
    // 32-bit units rounded up: maxBytes 5 asks for 2 units, 8 bytes.
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection_,
                               xcb_get_property(connection_, 1, window_, property_,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, (maxBytes + 3) / 4),
                               nullptr);
    if (!reply)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply);
    Property property;
    property.type = reply->type;
    property.format = reply->format;
    // The rounding can return up to three bytes past maxBytes; the clamp cuts them off.
    property.bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                                std::clamp<qsizetype>(length, 0, maxBytes));
    // more marks a cut value: either bytes are left on the server or the clamp dropped some.
    property.more = reply->bytes_after > 0 || static_cast<std::uint32_t>(length) > maxBytes;
    std::free(reply);
    return property;
}

bool XSelectionReader::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (window_ == XCB_NONE || type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Owners send SelectionNotify themselves, and the high bit marks a sent event; masking it off
    // lets those events match.
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_NOTIFY: {
        const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        // Notifications for other windows pass on to Qt.
        if (notify.requestor != window_)
            return false;
        onNotify(notify);
        return true;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& changed = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (changed.window != window_)
            return false;
        onProperty(changed);
        return true;
    }
    default:
        return false;
    }
}

// The owner has answered: it gets as long again for the next answer.
void XSelectionReader::answered() {
    answerWait_.start();
}

void XSelectionReader::onNotify(const xcb_selection_notify_event_t& notify) {
    // No property: no owner, or it has nothing of that target.
    if (notify.property == XCB_NONE) {
        finish(std::nullopt);
        return;
    }
    // Any notify that names a property counts as an answer and restarts the per-answer wait.
    answered();
    if (step_ == Step::Targets) {
        // TARGETS is a list of 32-bit atoms, so at most kMaxTargets * 4 bytes are kept; a list in
        // any other format is refused.
        const std::optional<Property> list = take(kMaxTargets * 4);
        if (!list || list->format != 32) {
            finish(std::nullopt);
            return;
        }
        const xcb_atom_t target =
            textTarget(reinterpret_cast<const xcb_atom_t*>(list->bytes.constData()),
                       static_cast<std::size_t>(list->bytes.size()) / 4);
        if (target == XCB_NONE) {
            finish(std::nullopt);
            return;
        }
        step_ = Step::Data;
        convert(target);
        return;
    }
    // A notify arriving in Incremental or Idle is ignored.
    if (step_ != Step::Data)
        return;
    // A text longer than kMaxTextBytes is kept up to the bound and finished; its more flag is not
    // consulted.
    const std::optional<Property> data = take(kMaxTextBytes);
    if (!data) {
        finish(std::nullopt);
    } else if (data->type == incrAtom_) {
        // The owner sends the text in chunks, each when the last is deleted;
        // reading the announcement deleted it. Its size is not used.
        step_ = Step::Incremental;
        xcb_flush(connection_);
    } else if (data->format != 8) {
        finish(std::nullopt);
    } else {
        finish(decode(data->type, data->bytes));
    }
}

void XSelectionReader::onProperty(const xcb_property_notify_event_t& event) {
    // Only a new value of property_ during INCR counts; the Deleted events that take itself causes
    // are skipped.
    if (step_ != Step::Incremental || event.atom != property_ ||
        event.state != XCB_PROPERTY_NEW_VALUE)
        return;
    // room is always positive here: take never keeps more than room, and a read that reaches the
    // bound finishes at once.
    const std::uint32_t room = kMaxTextBytes - static_cast<std::uint32_t>(bytes_.size());
    const std::optional<Property> chunk = take(room);
    xcb_flush(connection_);
    // An empty chunk is accepted in any format, since it only ends the transfer.
    if (!chunk || (chunk->format != 8 && !chunk->bytes.isEmpty())) {
        finish(std::nullopt);
        return;
    }
    // An empty chunk ends the transfer; past the bound the rest is not read.
    if (chunk->bytes.isEmpty()) {
        finish(decode(type_, bytes_));
        return;
    }
    answered();
    type_ = chunk->type;
    bytes_ += chunk->bytes;
    // With room 10 and a 16-byte chunk, 10 bytes are kept and more is set, so the text finishes
    // without waiting for the owner's empty chunk.
    if (chunk->more || static_cast<std::uint32_t>(bytes_.size()) >= kMaxTextBytes)
        finish(decode(type_, bytes_));
}

void XSelectionReader::finish(std::optional<QString> text) {
    // Nothing is pending, as when a timer or queued call comes after the read has already ended.
    if (step_ == Step::Idle && window_ == XCB_NONE)
        return;
    answerWait_.stop();
    readLimit_.stop();
    if (window_ != XCB_NONE) {
        // Gone with the window: the property, and any answer still to come.
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
    }
    window_ = XCB_NONE;
    step_ = Step::Idle;
    bytes_.clear();
    // done_ is cleared before the callback runs, so a callback that starts a new read keeps its
    // own done, and this one runs only once.
    const Done done = std::exchange(done_, nullptr);
    if (done)
        done(std::move(text));
}

} // namespace platform
