#pragma once
// Drops of text from other X programs, bounded like a paste: the protocol
// (XDND). Qt reads a drop's data synchronously when it is dropped, waits
// seconds for a source that does not answer and trusts the size it
// announces. Here a drop (XdndDrop) from a window of another program ends
// Qt's drag as a leave would, and the text is read in the background
// (XSelectionReader) as of the drop's time; it goes to what the target
// found under the drop (for the text controls, TextDrop.h) when it arrives
// in time, and the source is told the drop has finished either way. Drags
// inside the application stay Qt's.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QtGui/qwindowdefs.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

class XSelectionReader;

class XDropHandler : public QObject, public QAbstractNativeEventFilter {
public:
    // Puts a dropped text in; false when it could not.
    using Insert = std::function<bool(const QString& text)>;
    // What takes a drop at `point`, in pixels of `window` (a top-level
    // window of this process); an empty Insert where nothing does.
    using Target = Insert (*)(WId window, QPoint point);

    // Makes the application's one on Qt's xcb platform, with `target`, if
    // not made yet (owned by its QClipboard); nothing elsewhere.
    static void ensure(Target target);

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

    XDropHandler(XSelectionReader& reader, Target target, QObject* parent);
    void drop(const Drag& drag, xcb_timestamp_t time);
    std::optional<QPoint> pointIn(const Drag& drag) const;
    std::vector<xcb_atom_t> typesOf(const Drag& drag) const;
    void finished(const Drag& drag, bool accepted) const;

    QPointer<XSelectionReader> reader_;
    Target target_;
    std::optional<Drag> drag_;
};

} // namespace platform
