#include "platform/ClipboardOffer.h"

#include "platform/XSelectionReader.h"

#include <QAbstractNativeEventFilter>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QtGui/qguiapplication_platform.h>
#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <xcb/xcb.h>

namespace platform {

namespace {

enum class Kind { Text, RichText };

struct Format {
    const char* name;
    Kind kind;
};

// The X targets that Qt pastes as text or as rich text.
constexpr std::array<Format, 8> kFormats{{
    {"UTF8_STRING", Kind::Text},
    {"STRING", Kind::Text},
    {"TEXT", Kind::Text},
    {"text/plain", Kind::Text},
    {"text/plain;charset=utf-8", Kind::Text},
    {"text/html", Kind::RichText},
    {"application/x-qrichtext", Kind::RichText},
    {"application/x-qt-richtext", Kind::RichText},
}};

// The rich-text formats of a QMimeData, as Qt's text edits accept them.
bool offersRichText(const QMimeData& data) {
    return data.hasHtml() || data.hasFormat(QStringLiteral("application/x-qrichtext")) ||
           data.hasFormat(QStringLiteral("application/x-qt-richtext"));
}

xcb_atom_t internAtom(xcb_connection_t* connection, xcb_intern_atom_cookie_t cookie) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

} // namespace

// One question at a time to the X clipboard's owner: "which targets do you
// offer?", on Qt's own connection. The answer arrives as an event, which Qt
// passes through this filter. Each question has its own requestor window, so
// that an answer to an older question (the owner changed meanwhile) can never
// be taken for the current one: the server drops it with the window.
class ClipboardOffer::XQuestion : public QAbstractNativeEventFilter {
public:
    using Answer = std::function<void(bool text, bool richText)>;

    XQuestion(xcb_connection_t* connection, Answer answer)
        : connection_(connection), answer_(std::move(answer)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const auto ask = [this](const char* name) {
            return xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)),
                                   name);
        };
        const xcb_intern_atom_cookie_t clipboard = ask("CLIPBOARD");
        const xcb_intern_atom_cookie_t targets = ask("TARGETS");
        const xcb_intern_atom_cookie_t property = ask("_CLIPBOARD_OFFER");
        std::array<xcb_intern_atom_cookie_t, kFormats.size()> formats;
        for (std::size_t i = 0; i < kFormats.size(); ++i)
            formats[i] = ask(kFormats[i].name);
        clipboard_ = internAtom(connection_, clipboard);
        targets_ = internAtom(connection_, targets);
        property_ = internAtom(connection_, property);
        for (std::size_t i = 0; i < kFormats.size(); ++i)
            formats_[i] = internAtom(connection_, formats[i]);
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
        bool richText = false;
        // No property: the owner has nothing to offer, or there is no owner.
        if (notify->property != XCB_NONE) {
            xcb_get_property_reply_t* reply =
                xcb_get_property_reply(connection_,
                                       xcb_get_property(connection_, 1, window_, notify->property,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, kMaxTargets),
                                       nullptr);
            if (reply && reply->format == 32) {
                const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
                const int count = xcb_get_property_value_length(reply) / 4;
                for (int i = 0; i < count; ++i) {
                    for (std::size_t f = 0; f < kFormats.size(); ++f) {
                        if (atoms[i] != XCB_NONE && atoms[i] == formats_[f])
                            (kFormats[f].kind == Kind::Text ? text : richText) = true;
                    }
                }
            }
            std::free(reply);
        }
        forget();
        answer_(text, richText);
        return true;
    }

private:
    xcb_connection_t* connection_;
    Answer answer_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t targets_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    std::array<xcb_atom_t, kFormats.size()> formats_{};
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
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        if (x11 && x11->connection()) {
            x_ = std::make_unique<XQuestion>(
                x11->connection(), [this](bool text, bool richText) { set(text, richText, true); });
            qGuiApp->installNativeEventFilter(x_.get());
        }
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
        set(false, false, true);
        return;
    }
    // Qt hands out its own QInternalMimeData for what another program holds;
    // reading that data, and on X even its list of formats, waits on them.
    if (!data->inherits("QInternalMimeData")) {
        if (x_)
            x_->forget();
        set(data->hasText() && !data->text().isEmpty(), offersRichText(*data), true);
    } else if (x_) {
        set(false, false, false);
        x_->ask();
    } else {
        set(data->hasText(), offersRichText(*data), true);
    }
}

void ClipboardOffer::set(bool text, bool richText, bool known) {
    known_ = known;
    if (text == text_ && richText == richText_)
        return;
    text_ = text;
    richText_ = richText;
    emit changed();
}

} // namespace platform
