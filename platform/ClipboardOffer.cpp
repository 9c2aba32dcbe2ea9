#include "platform/ClipboardOffer.h"

#include "platform/TextPaste.h"
#include "platform/XSelectionReader.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <cstdlib>
#include <functional>
#include <xcb/xcb.h>

namespace platform {

// One question at a time to the X clipboard's owner: "which targets do you
// offer?", on Qt's own connection. The answer arrives as an event, which Qt
// passes through this filter. Each question has its own requestor window, so
// that an answer to an older question (the owner changed meanwhile) can never
// be taken for the current one: the server drops it with the window.
class ClipboardOffer::XQuestion : public QAbstractNativeEventFilter {
public:
    using Answer = std::function<void(bool text)>;

    XQuestion(XSelectionReader& reader, Answer answer)
        : reader_(&reader), connection_(reader.connection()), answer_(std::move(answer)),
          clipboard_(reader.clipboardAtom()), targets_(reader.targetsAtom()) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        property_ = XSelectionReader::intern(connection_, "_CLIPBOARD_OFFER");
    }

    ~XQuestion() override { forget(); }

    // Asks the owner, dropping any question still open.
    void ask() {
        forget();
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_convert_selection(connection_, window_, clipboard_, targets_, property_,
                              XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    // Drops the open question, if any; its answer will not arrive.
    void forget() {
        if (window_ == XCB_NONE)
            return;
        xcb_destroy_window(connection_, window_);
        xcb_flush(connection_);
        window_ = XCB_NONE;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (window_ == XCB_NONE || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_SELECTION_NOTIFY)
            return false;
        const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
        if (notify->requestor != window_)
            return false;
        bool text = false;
        // No property: the owner has nothing to offer, or there is no owner.
        if (notify->property != XCB_NONE) {
            xcb_get_property_reply_t* reply =
                xcb_get_property_reply(connection_,
                                       xcb_get_property(connection_, 1, window_, notify->property,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxTargets),
                                       nullptr);
            if (reply && reply->format == 32) {
                const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
                const auto count =
                    static_cast<std::size_t>(xcb_get_property_value_length(reply) / 4);
                text = reader_ && reader_->textTarget(atoms, count) != XCB_NONE;
            }
            std::free(reply);
        }
        forget();
        answer_(text);
        return true;
    }

private:
    // Which targets are text, as a paste reads them.
    QPointer<const XSelectionReader> reader_;
    xcb_connection_t* connection_;
    Answer answer_;
    xcb_atom_t clipboard_;
    xcb_atom_t targets_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    xcb_window_t window_ = XCB_NONE; // the requestor of the open question
};

ClipboardOffer* ClipboardOffer::instance() {
    static QPointer<ClipboardOffer> offer;
    if (!offer && qGuiApp) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            offer = new ClipboardOffer(clipboard);
    }
    return offer;
}

ClipboardOffer::ClipboardOffer(QObject* parent) : QObject(parent) {
    if (XSelectionReader* reader = XSelectionReader::instance()) {
        x_ = std::make_unique<XQuestion>(*reader, [this](bool text) { set(text, true); });
        qGuiApp->installNativeEventFilter(x_.get());
    }
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode mode) {
                if (mode == QClipboard::Clipboard)
                    update();
            });
    update();
}

// Made a child of the QClipboard, which Qt deletes while its X connection
// is still open.
ClipboardOffer::~ClipboardOffer() = default;

void ClipboardOffer::refresh() {
    if (!known_)
        update();
}

void ClipboardOffer::update() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data) {
        if (x_)
            x_->forget();
        set(false, true);
        return;
    }
    // Reading another program's data, and on X even its list of formats,
    // waits on it.
    if (!isForeign(data)) {
        if (x_)
            x_->forget();
        set(data->hasText() && !data->text().isEmpty(), true);
    } else if (x_) {
        set(false, false);
        x_->ask();
    } else {
        set(data->hasText(), true);
    }
}

void ClipboardOffer::set(bool text, bool known) {
    known_ = known;
    if (text == text_)
        return;
    text_ = text;
    emit changed();
}

} // namespace platform
