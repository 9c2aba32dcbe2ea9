/*
 * Wraps Qt's X connection for the X layer: it records the first screen's root window and the
 * resource-id range from the connection's setup, and queues one intern-atom request per XAtom row
 * at construction. The cookies wait in asked_ until the first atom() call, which collects every
 * reply into atoms_ and sets taken_. If no atom is ever asked for, the destructor discards the
 * pending replies so that libxcb keeps none of them. It also makes and destroys the invisible
 * input-only requestor windows that selection reads use.
 */
#include "platform/x11/XConnection.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// One row of the name table: the enum value and the name interned for it.
struct AtomName {
    XAtom atom;
    std::string_view name;
};

// Indexed by XAtom, so row i must hold the enum value i; inOrder checks that at compile time.
constexpr std::array<AtomName, kXAtomCount> kAtomNames{{
    {XAtom::Clipboard, "CLIPBOARD"},
    {XAtom::Targets, "TARGETS"},
    {XAtom::Incr, "INCR"},
    {XAtom::PasteProperty, "_PASTE_TEXT"},
    {XAtom::OfferProperty, "_CLIPBOARD_OFFER"},
    {XAtom::Utf8String, "UTF8_STRING"},
    {XAtom::TextPlainUtf8, "text/plain;charset=utf-8"},
    {XAtom::String, "STRING"},
    {XAtom::Text, "TEXT"},
    {XAtom::TextPlain, "text/plain"},
    {XAtom::XdndEnter, "XdndEnter"},
    {XAtom::XdndPosition, "XdndPosition"},
    {XAtom::XdndLeave, "XdndLeave"},
    {XAtom::XdndDrop, "XdndDrop"},
    {XAtom::XdndFinished, "XdndFinished"},
    {XAtom::XdndTypeList, "XdndTypeList"},
    {XAtom::XdndActionCopy, "XdndActionCopy"},
    {XAtom::XdndSelection, "XdndSelection"},
}};

// Fails for a row out of place or an empty name, so a new atom needs its row at the position of
// its enum value.
constexpr bool inOrder() {
    for (std::size_t i = 0; i < kAtomNames.size(); ++i) {
        if (static_cast<std::size_t>(kAtomNames[i].atom) != i || kAtomNames[i].name.empty())
            return false;
    }
    return true;
}
static_assert(inOrder(), "one row per atom, in the order of XAtom");

} // namespace

xcb_connection_t* XConnection::ofQt() {
    if (!qGuiApp)
        return nullptr;
    // Only Qt's xcb platform gives this interface.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

XConnection::XConnection(xcb_connection_t* connection) : connection_(connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    // The first screen's root is the parent of every requestor.
    root_ = xcb_setup_roots_iterator(setup).data->root;
    idBase_ = setup->resource_id_base;
    idMask_ = setup->resource_id_mask;
    // Queued only: they go out with Qt's next request.
    for (const AtomName& row : kAtomNames) {
        // only_if_exists is 0, so the server creates a missing atom instead of answering with
        // none.
        asked_[static_cast<std::size_t>(row.atom)] = xcb_intern_atom(
            connection_, 0, static_cast<std::uint16_t>(row.name.size()), row.name.data());
    }
}

XConnection::~XConnection() {
    if (taken_)
        return;
    // Only reached when takeAtoms never ran; after it, every reply has already been read.
    for (const xcb_intern_atom_cookie_t cookie : asked_)
        xcb_discard_reply(connection_, cookie.sequence);
}

bool XConnection::isOurs(xcb_window_t window) const {
    // The mask clears the bits the client picks, leaving the base. For example, base 0x04000000
    // and mask 0x001fffff make window 0x04000123 ours, while 0x02000123 is not.
    return (window & ~idMask_) == idBase_;
}

void XConnection::takeAtoms() {
    taken_ = true;
    for (std::size_t i = 0; i < kXAtomCount; ++i) {
        // Waits on each reply in turn. A failed request gives no reply, and its atom stays
        // XCB_NONE.
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_, asked_[i], nullptr);
        atoms_[i] = reply ? reply->atom : XCB_NONE;
        std::free(reply);
    }
}

xcb_atom_t XConnection::atom(XAtom atom) {
    if (!taken_)
        takeAtoms();
    return atoms_[static_cast<std::size_t>(atom)];
}

xcb_window_t XConnection::makeRequestor(std::uint32_t events) const {
    const xcb_window_t window = xcb_generate_id(connection_);
    // A 1×1 input-only child of the root with no border and the parent's visual; the event mask is
    // passed only when events is nonzero.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      events ? XCB_CW_EVENT_MASK : 0, events ? &events : nullptr);
    return window;
}

void XConnection::destroy(xcb_window_t window) const {
    xcb_destroy_window(connection_, window);
    // Flushed so that the server destroys it now, not with Qt's next request.
    xcb_flush(connection_);
}

} // namespace platform
