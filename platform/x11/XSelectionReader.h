#pragma once
// Reads the text of another X program's selection (the clipboard, the mouse
// selection, a drag's data) on Qt's own connection without ever blocking the
// event loop on that program, and asks the clipboard's owner which formats
// it offers. Qt's own readers freeze the application while they wait for an
// owner, and ask one round trip per offered format. Here the owner's answers
// arrive as events through a native event filter; each is awaited as long
// as Qt awaits one, the whole read is bounded too, so are the list of
// targets and the bytes kept, and the size an owner announces for an
// incremental (INCR) transfer is never trusted.
#include "platform/core/TextLimit.h"
#include "platform/x11/XConnection.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QClipboard>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

// How long the owner may take over each answer: the list of targets, the
// data or the announcement of an incremental transfer, every chunk of it.
// Qt's own clipboard waits as long for each (frozen meanwhile), so what
// pastes there pastes here.
inline constexpr std::chrono::milliseconds kAnswerWait{5'000};
// How long a whole read may take, however the owner spaces its answers: an
// owner that sends its chunks just within kAnswerWait would otherwise keep a
// paste pending without end. Three answers at the full wait fit: the
// targets, the data or its announcement, and an incremental transfer given
// as long as one answer (Qt gives its own incremental read about that).
// Past it the player has long gone on; a paste landing later would be a
// surprise, not a help.
inline constexpr std::chrono::milliseconds kReadLimit = 3 * kAnswerWait;
// An owner's list of targets is foreign data: read this many at most.
inline constexpr std::uint32_t kMaxTargets = 1024;
// The longest text a control holds, in UTF-8 at its widest; bytes past it
// are never kept.
inline constexpr std::uint32_t kMaxTextBytes = static_cast<std::uint32_t>(kTextCeiling) * 4;

class XSelectionReader : public QObject, public QAbstractNativeEventFilter {
public:
    // The text read, or nothing: no owner, no text offered, a bad answer, an
    // answer not in time, or a newer read took this one's place.
    using Done = std::function<void(std::optional<QString>)>;
    // Whether the owner offers text, as a read would take it.
    using Answer = std::function<void(bool text)>;

    // The application's one on Qt's xcb platform (made on first use, owned by
    // its QClipboard); nullptr on any other platform.
    static XSelectionReader* instance();
    ~XSelectionReader() override;

    XConnection& connection() { return x_; }

    // Starts reading the clipboard, or the mouse selection, as text, as of
    // now. A read still pending ends with nothing first. `done` runs later,
    // from the event loop, once.
    void read(QClipboard::Mode mode, Done done);
    // The same for `selection` as of `time`, with `targets`, the owner's
    // formats, already known (a drag announces them).
    void read(xcb_atom_t selection, xcb_timestamp_t time, std::vector<xcb_atom_t> targets,
              Done done);

    // Asks the clipboard's owner which formats it offers. A question still
    // open is dropped first. `answer` runs later, from the event loop, once;
    // false also when there is no owner or its answer is bad. An owner that
    // never answers is asked again when the caller next needs to know.
    void askClipboardOffer(Answer answer);
    // Drops the open question, if any: its answer will not come.
    void dropQuestion();

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

private:
    enum class Step { Idle, Targets, Data, Incremental };
    struct Property {
        xcb_atom_t type = XCB_NONE;
        std::uint8_t format = 0;
        QByteArray bytes;
        bool more = false; // longer than was read
    };

    XSelectionReader(xcb_connection_t* connection, QObject* parent);
    void start(xcb_atom_t selection, xcb_timestamp_t time, std::vector<xcb_atom_t> targets,
               Done done);
    void onNotify(const xcb_selection_notify_event_t& notify);
    void onProperty(const xcb_property_notify_event_t& event);
    void onOffer(const xcb_selection_notify_event_t& notify);
    void convert(xcb_atom_t target);
    std::optional<Property> take(xcb_window_t window, xcb_atom_t property, std::uint32_t maxBytes);
    xcb_atom_t textTarget(const xcb_atom_t* offered, std::size_t count);
    xcb_atom_t textTarget(const Property& list);
    void answered();
    void finish(std::optional<QString> text);

    XConnection x_;

    // The read in progress; its requestor window is its own.
    Step step_ = Step::Idle;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t selection_ = XCB_NONE;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    QByteArray bytes_;
    xcb_atom_t type_ = XCB_NONE;
    Done done_;
    QTimer answerWait_; // restarted by every answer
    QTimer readLimit_;  // from the start of the read

    // The open question to the clipboard's owner, on a requestor of its own.
    xcb_window_t questionWindow_ = XCB_NONE;
    Answer answer_;
};

} // namespace platform
