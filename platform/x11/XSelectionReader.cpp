/*
 * Reads a selection's text from its owner without blocking. Each read makes a fresh requestor
 * window and asks the owner to convert into PasteProperty on it, then advances step_ on the
 * SelectionNotify and PropertyNotify events that the native filter routes to it. Without a target
 * list it first asks for TARGETS. The chosen text target's answer is either taken at once or, for
 * INCR, gathered chunk by chunk up to kMaxTextBytes. Two single-shot timers bound the wait for
 * each answer and for the whole read, and every end goes through finish(), which destroys the
 * window and calls done once. A separate question window tells whether the clipboard offers text.
 */
#include "platform/x11/XSelectionReader.h"

#include "platform/core/ClipboardChild.h"

#include <QGuiApplication>
#include <algorithm>
#include <array>
#include <cstdlib>

namespace platform {

namespace {

// The targets read as text, the most wanted first; never rich text.
constexpr std::array kTextTargets{XAtom::Utf8String, XAtom::TextPlainUtf8, XAtom::String,
                                  XAtom::Text, XAtom::TextPlain};

// STRING is Latin-1; every other text target is read as UTF-8. Owners often
// end a text with a NUL.
QString decode(xcb_atom_t type, QByteArray bytes) {
    // For example, "ab\0\0" becomes "ab".
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return type == XCB_ATOM_STRING ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

} // namespace

XSelectionReader* XSelectionReader::instance() {
    return clipboardChild<XSelectionReader>([](QClipboard* clipboard) -> XSelectionReader* {
        xcb_connection_t* connection = XConnection::ofQt();
        // Null off the xcb platform, where ofQt gives no connection.
        return connection ? new XSelectionReader(connection, clipboard) : nullptr;
    });
}

XSelectionReader::XSelectionReader(xcb_connection_t* connection, QObject* parent)
    : QObject(parent), x_(connection) {
    for (QTimer* timer : {&answerWait_, &readLimit_}) {
        timer->setSingleShot(true);
        // Either timer firing ends the read with no text.
        connect(timer, &QTimer::timeout, this, [this] { finish(std::nullopt); });
    }
    answerWait_.setInterval(kAnswerWait);
    readLimit_.setInterval(kReadLimit);
    qGuiApp->installNativeEventFilter(this);
}

XSelectionReader::~XSelectionReader() {
    for (const xcb_window_t window : {window_, questionWindow_}) {
        if (window != XCB_NONE)
            x_.destroy(window);
    }
}

void XSelectionReader::read(QClipboard::Mode mode, Done done) {
    // PRIMARY is predefined; CLIPBOARD has to be interned.
    const xcb_atom_t selection =
        mode == QClipboard::Selection ? xcb_atom_t{XCB_ATOM_PRIMARY} : x_.atom(XAtom::Clipboard);
    // With no targets given, the owner's TARGETS are asked for first.
    read(selection, XCB_CURRENT_TIME, {}, std::move(done));
}

void XSelectionReader::read(xcb_atom_t selection, xcb_timestamp_t time,
                            std::vector<xcb_atom_t> targets, Done done) {
    // A read still running ends with no text and loses its window, so its late answers reach no
    // requestor.
    finish(std::nullopt);
    // Property changes are needed to follow INCR chunks.
    window_ = x_.makeRequestor(XCB_EVENT_MASK_PROPERTY_CHANGE);
    selection_ = selection;
    time_ = time;
    done_ = std::move(done);
    bytes_.clear();
    type_ = XCB_NONE;
    // answerWait_ restarts on each answer; readLimit_ runs once for the whole read.
    answerWait_.start();
    readLimit_.start();
    if (targets.empty()) {
        step_ = Step::Targets;
        convert(x_.atom(XAtom::Targets));
        return;
    }
    // Bounded like an owner's list, which is read as at most kMaxTargets atoms.
    targets.resize(std::min<std::size_t>(targets.size(), kMaxTargets));
    const xcb_atom_t target = textTarget(targets.data(), targets.size());
    if (target == XCB_NONE) {
        // Ends from the event loop, as every read does.
        QMetaObject::invokeMethod(
            this,
            [this, window = window_] {
                // Skipped when another read has started since, because its window differs.
                if (window_ == window)
                    finish(std::nullopt);
            },
            Qt::QueuedConnection);
        // Sends the requestor's creation, which is still queued.
        xcb_flush(x_.get());
        return;
    }
    step_ = Step::Data;
    convert(target);
}

void XSelectionReader::convert(xcb_atom_t target) {
    xcb_convert_selection(x_.get(), window_, selection_, target, x_.atom(XAtom::PasteProperty),
                          time_);
    xcb_flush(x_.get());
}

xcb_atom_t XSelectionReader::textTarget(const xcb_atom_t* offered, std::size_t count) {
    // The first of kTextTargets that is offered wins: an owner offering STRING and UTF8_STRING is
    // read as UTF8_STRING.
    for (const XAtom name : kTextTargets) {
        const xcb_atom_t wanted = x_.atom(name);
        if (wanted != XCB_NONE && std::find(offered, offered + count, wanted) != offered + count)
            return wanted;
    }
    return XCB_NONE;
}

// The text target of an owner's list of targets; XCB_NONE for a list that
// is no list of atoms.
xcb_atom_t XSelectionReader::textTarget(const Property& list) {
    // Atoms come only in format 32; any other format means no usable list.
    if (list.format != 32)
        return XCB_NONE;
    return textTarget(reinterpret_cast<const xcb_atom_t*>(list.bytes.constData()),
                      static_cast<std::size_t>(list.bytes.size()) / 4);
}

// Reads and deletes the property on the requestor, keeping at most maxBytes.
// A round trip to the X server only, never to the owner.
std::optional<XSelectionReader::Property>
XSelectionReader::take(xcb_window_t window, xcb_atom_t property, std::uint32_t maxBytes) {
    xcb_connection_t* connection = x_.get();
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 1, window, property,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, (maxBytes + 3) / 4),
                               nullptr);
    if (!reply)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply);
    Property taken;
    taken.type = reply->type;
    taken.format = reply->format;
    taken.bytes = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                             std::clamp<qsizetype>(length, 0, maxBytes));
    // Set when bytes remain on the server or were cut off here.
    taken.more = reply->bytes_after > 0 || static_cast<std::uint32_t>(length) > maxBytes;
    std::free(reply);
    return taken;
}

bool XSelectionReader::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    // With no read and no question pending, every event goes to Qt unexamined.
    if ((window_ == XCB_NONE && questionWindow_ == XCB_NONE) || type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
    case XCB_SELECTION_NOTIFY: {
        const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        // Without this check, a notify with no requestor would match whichever of the two windows
        // is XCB_NONE.
        if (notify.requestor == XCB_NONE)
            return false;
        if (notify.requestor == window_)
            onNotify(notify);
        else if (notify.requestor == questionWindow_)
            onOffer(notify);
        else
            return false;
        // Events handled here are not passed on to Qt.
        return true;
    }
    case XCB_PROPERTY_NOTIFY: {
        const auto& changed = *reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (window_ == XCB_NONE || changed.window != window_)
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
    answered();
    if (step_ == Step::Targets) {
        const std::optional<Property> list =
            take(window_, x_.atom(XAtom::PasteProperty), kMaxTargets * 4);
        const xcb_atom_t target = list ? textTarget(*list) : XCB_NONE;
        if (target == XCB_NONE) {
            finish(std::nullopt);
            return;
        }
        step_ = Step::Data;
        convert(target);
        return;
    }
    if (step_ != Step::Data)
        return;
    const std::optional<Property> data =
        take(window_, x_.atom(XAtom::PasteProperty), kMaxTextBytes);
    if (!data) {
        finish(std::nullopt);
    } else if (data->type == x_.atom(XAtom::Incr)) {
        // The owner sends the text in chunks, each when the last is deleted;
        // reading the announcement deleted it. Its size is not used.
        step_ = Step::Incremental;
        xcb_flush(x_.get());
    } else if (data->format != 8) {
        // Text comes only in 8-bit format.
        finish(std::nullopt);
    } else {
        finish(decode(data->type, data->bytes));
    }
}

void XSelectionReader::onProperty(const xcb_property_notify_event_t& event) {
    if (step_ != Step::Incremental || event.atom != x_.atom(XAtom::PasteProperty) ||
        event.state != XCB_PROPERTY_NEW_VALUE)
        return;
    // bytes_ is always below kMaxTextBytes here, because reaching the bound ends the read. With a
    // bound of 1000 and 900 bytes held, at most 100 more are taken.
    const std::uint32_t room = kMaxTextBytes - static_cast<std::uint32_t>(bytes_.size());
    const std::optional<Property> chunk = take(window_, event.atom, room);
    xcb_flush(x_.get());
    // A nonempty chunk that is not in 8-bit format ends the read; an empty chunk of any format
    // ends the transfer.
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
    // The type of the last chunk decides how the whole text is decoded.
    type_ = chunk->type;
    bytes_ += chunk->bytes;
    // When the owner has more than fits, the text is cut at the bound and returned rather than
    // dropped.
    if (chunk->more || static_cast<std::uint32_t>(bytes_.size()) >= kMaxTextBytes)
        finish(decode(type_, bytes_));
}

void XSelectionReader::finish(std::optional<QString> text) {
    // Nothing running: a repeated finish does nothing and never calls done twice.
    if (step_ == Step::Idle && window_ == XCB_NONE)
        return;
    answerWait_.stop();
    readLimit_.stop();
    // Gone with the window: the property, and any answer still to come.
    if (window_ != XCB_NONE)
        x_.destroy(window_);
    window_ = XCB_NONE;
    step_ = Step::Idle;
    bytes_.clear();
    // Cleared before the call, so a done that starts a new read finds this one already ended.
    const Done done = std::exchange(done_, nullptr);
    if (done)
        done(std::move(text));
}

void XSelectionReader::askClipboardOffer(Answer answer) {
    // One question at a time; the earlier answer is dropped without being called.
    dropQuestion();
    // No event mask is needed, since SelectionNotify reaches the requestor regardless.
    questionWindow_ = x_.makeRequestor(0);
    answer_ = std::move(answer);
    xcb_convert_selection(x_.get(), questionWindow_, x_.atom(XAtom::Clipboard),
                          x_.atom(XAtom::Targets), x_.atom(XAtom::OfferProperty), XCB_CURRENT_TIME);
    xcb_flush(x_.get());
}

void XSelectionReader::dropQuestion() {
    if (questionWindow_ == XCB_NONE)
        return;
    x_.destroy(questionWindow_);
    questionWindow_ = XCB_NONE;
    answer_ = nullptr;
}

void XSelectionReader::onOffer(const xcb_selection_notify_event_t& notify) {
    bool text = false;
    // No property: the owner has nothing to offer, or there is no owner.
    if (notify.property != XCB_NONE) {
        const std::optional<Property> list =
            take(questionWindow_, notify.property, kMaxTargets * 4);
        text = list && textTarget(*list) != XCB_NONE;
    }
    // Taken before dropQuestion, which clears answer_.
    const Answer answer = std::exchange(answer_, nullptr);
    dropQuestion();
    if (answer)
        answer(text);
}

} // namespace platform
