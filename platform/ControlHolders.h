#pragma once
// What a control asks of whatever holds it. The base control knows these two
// interfaces only, so it sits below the window and the tab panel that
// implement them.
#include <QString>
#include <cstdint>

namespace platform {

class RectControl;

// Holds controls by name and keeps their focus chain: a window. It tells each
// control it takes in (RectControl::setContainer).
class ControlContainer {
public:
    // The control registered under exactly that name, or nullptr.
    virtual RectControl* ControlByName(const QString& name) const = 0;
    // The control's name changed from oldName.
    virtual void controlRenamed(RectControl* control, const QString& oldName) = 0;
    // A control's TabIndex or page changed: the focus chain needs rebuilding.
    virtual void tabOrderChanged() = 0;

protected:
    ~ControlContainer() = default;
};

// A control with pages that other controls join: a tab panel. The controls
// stay where they are; the holder decides when each page shows.
class PageHolder {
public:
    virtual void addPageControl(RectControl* control) = 0;
    virtual void removePageControl(RectControl* control) = 0;
    // Whether the controls on page k (counted from 1) show, and whether they
    // can be used.
    virtual bool showsPage(std::int32_t page) const = 0;
    virtual bool enablesPage(std::int32_t page) const = 0;

protected:
    ~PageHolder() = default;
};

} // namespace platform
