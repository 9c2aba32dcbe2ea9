#pragma once
// Drops of text from other X programs onto the text controls, bounded like a
// paste. Qt reads a drop's data synchronously when it is dropped, waits
// seconds for a source that does not answer and trusts the size it
// announces. Here a drop (XdndDrop) from a window of another program ends
// Qt's drag as a leave would, and the text is read in the background
// (XSelectionReader) as of the drop's time; it goes in where it was dropped
// (following the edits made meanwhile, as a paste's place does: TextPaste.h)
// when it arrives in time, and the source is told the drop has finished
// either way. Drags inside the game stay Qt's.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

class QWidget;

namespace platform {

class XDropHandler : public QObject, public QAbstractNativeEventFilter {
public:
    // Makes the application's one on Qt's xcb platform, if not made yet
    // (owned by its QClipboard); nothing elsewhere.
    static void ensure();

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

private:
    // A drag from another program over one of our windows.
    struct Drag {
        xcb_window_t source = XCB_NONE;
        xcb_window_t window = XCB_NONE;
        std::vector<xcb_atom_t> types;
        bool moreTypes = false;         // the rest are in XdndTypeList
        std::uint32_t rootPosition = 0; // x << 16 | y
    };

    XDropHandler(xcb_connection_t* connection, QObject* parent);
    bool isOurs(xcb_window_t window) const;
    void drop(const Drag& drag, xcb_timestamp_t time);
    QWidget* textControlAt(const Drag& drag, QPoint* at) const;
    std::vector<xcb_atom_t> typesOf(const Drag& drag) const;
    void finished(const Drag& drag, bool accepted) const;

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    std::uint32_t idBase_ = 0;
    std::uint32_t idMask_ = 0;
    xcb_atom_t enter_ = XCB_NONE;
    xcb_atom_t position_ = XCB_NONE;
    xcb_atom_t leave_ = XCB_NONE;
    xcb_atom_t drop_ = XCB_NONE;
    xcb_atom_t finished_ = XCB_NONE;
    xcb_atom_t typeList_ = XCB_NONE;
    xcb_atom_t actionCopy_ = XCB_NONE;
    xcb_atom_t selection_ = XCB_NONE;
    std::optional<Drag> drag_;
};

} // namespace platform
