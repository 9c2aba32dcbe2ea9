#pragma once
// Qt's own X connection, as the X layer speaks on it. Every atom the layer
// uses is asked for in one batch when this is made, without waiting for the
// server: the answers are taken at the first use of any atom, by when they
// have arrived, as Qt waits on replies of its own that the server sends
// after them. So the layer, made while the first window is built, adds no
// wait on the server to the start that a plain Qt window does not make.
#include <array>
#include <cstddef>
#include <cstdint>
#include <xcb/xcb.h>

namespace platform {

// The atoms of the X layer; their names are in XConnection.cpp's table.
enum class XAtom : std::uint8_t {
    Clipboard,
    Targets,
    Incr,
    PasteProperty, // where a read's answers arrive
    OfferProperty, // where the clipboard's list of targets arrives
    Utf8String,
    TextPlainUtf8,
    String,
    Text,
    TextPlain,
    XdndEnter,
    XdndPosition,
    XdndLeave,
    XdndDrop,
    XdndFinished,
    XdndTypeList,
    XdndActionCopy,
    XdndSelection,
};
inline constexpr std::size_t kXAtomCount = static_cast<std::size_t>(XAtom::XdndSelection) + 1;

class XConnection {
public:
    // Qt's connection on its xcb platform; nullptr on any other platform or
    // without a QGuiApplication.
    static xcb_connection_t* ofQt();

    // Asks for every atom of the layer.
    explicit XConnection(xcb_connection_t* connection);
    // Drops the answers never taken.
    ~XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    xcb_connection_t* get() const { return connection_; }
    xcb_window_t root() const { return root_; }
    // Whether this process made the window: every id it makes lies in the
    // range the server gave its connection.
    bool isOurs(xcb_window_t window) const;
    // The atom; the first call takes the answers of the whole batch. XCB_NONE
    // for one the server did not give.
    xcb_atom_t atom(XAtom atom);

    // A window of its own, never shown, for a selection's owner to answer
    // to: an answer meant for another request can never be taken for its
    // own, and destroying it drops what is still to come. `events` selects
    // the events it reports beyond the selection's answer
    // (XCB_EVENT_MASK_PROPERTY_CHANGE for a transfer in chunks).
    xcb_window_t makeRequestor(std::uint32_t events) const;
    // Destroys a requestor, at once.
    void destroy(xcb_window_t window) const;

private:
    void takeAtoms();

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    std::uint32_t idBase_ = 0;
    std::uint32_t idMask_ = 0;
    std::array<xcb_intern_atom_cookie_t, kXAtomCount> asked_{};
    std::array<xcb_atom_t, kXAtomCount> atoms_{};
    bool taken_ = false;
};

} // namespace platform
