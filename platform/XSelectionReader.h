#pragma once
// Reads the text of another X program's selection (the clipboard, the mouse
// selection, a drag's data) on Qt's own connection without ever blocking the
// event loop on that program. Qt's own readers freeze the application while
// they wait for an owner, and ask one round trip per offered format. Here the
// owner's answers arrive as events through a native event filter; each is
// awaited as long as Qt awaits one, the whole read is bounded too, so are
// the list of targets and the bytes kept, and the size an owner announces
// for an incremental (INCR) transfer is never trusted. Only for platform
// code on X; it speaks xcb.
#include "platform/TextLimit.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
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
// The targets read as text, the most wanted first; never rich text.
inline constexpr std::array kTextTargetNames{"UTF8_STRING", "text/plain;charset=utf-8", "STRING",
                                             "TEXT", "text/plain"};

class XSelectionReader : public QObject, public QAbstractNativeEventFilter {
public:
    // The text read, or nothing: no owner, no text offered, a bad answer, an
    // answer not in time, or a newer read took this one's place.
    using Done = std::function<void(std::optional<QString>)>;

    // The application's one on Qt's xcb platform (made on first use, owned by
    // its QClipboard); nullptr on any other platform.
    static XSelectionReader* instance();
    ~XSelectionReader() override;

    // Where the atom of a name goes.
    struct AtomSlot {
        const char* name;
        xcb_atom_t* atom;
    };
    // Fills each slot with the atom of its name, made if new: every request
    // goes out before the first reply is awaited, one round trip for all.
    static void intern(xcb_connection_t* connection, std::span<const AtomSlot> atoms);
    // The atom of a name, made if new; one round trip to the server.
    static xcb_atom_t intern(xcb_connection_t* connection, const char* name);

    xcb_connection_t* connection() const { return connection_; }
    xcb_atom_t clipboardAtom() const { return clipboard_; }
    xcb_atom_t targetsAtom() const { return targetsAtom_; }

    // The most wanted text target of those offered, the one a read takes;
    // XCB_NONE when none is text.
    xcb_atom_t textTarget(const xcb_atom_t* offered, std::size_t count) const;

    // Starts reading `selection` as text, as of `time` (XCB_CURRENT_TIME for
    // now). `targets` are the owner's formats when already known (a drag
    // announces them); otherwise the owner is asked. A read still pending ends
    // with nothing first. `done` runs later, from the event loop, once.
    void read(xcb_atom_t selection, xcb_timestamp_t time, std::vector<xcb_atom_t> targets,
              Done done);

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
    void onNotify(const xcb_selection_notify_event_t& notify);
    void onProperty(const xcb_property_notify_event_t& event);
    void convert(xcb_atom_t target);
    std::optional<Property> take(std::uint32_t maxBytes);
    void answered();
    void finish(std::optional<QString> text);

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_atom_t clipboard_ = XCB_NONE;
    xcb_atom_t targetsAtom_ = XCB_NONE;
    xcb_atom_t incrAtom_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    // The atoms of kTextTargetNames.
    std::array<xcb_atom_t, kTextTargetNames.size()> textTargets_{};

    // The read in progress; its requestor window is its own, so that a late
    // answer to an older read can never be taken for it.
    Step step_ = Step::Idle;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t selection_ = XCB_NONE;
    xcb_timestamp_t time_ = XCB_CURRENT_TIME;
    QByteArray bytes_;
    xcb_atom_t type_ = XCB_NONE;
    Done done_;
    QTimer answerWait_; // restarted by every answer
    QTimer readLimit_;  // from the start of the read
};

} // namespace platform
