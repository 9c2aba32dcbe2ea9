#include "platform/Separator.h"

#include "platform/core/PropertyTable.h"

namespace platform {

Separator::Separator(QWidget* parent) : QFrame(parent), RectControl(this) {
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

const PropertyTable& Separator::propertyTable() const {
    static const PropertyTable table = PropertyTable::of<Separator>(
        {
            settable<&RectControl::SetTabStop>("TabStop"),
        },
        &commonProperties());
    return table;
}

void Separator::resizeEvent(QResizeEvent* event) {
    setFrameShape(width() >= height() ? QFrame::HLine : QFrame::VLine);
    QFrame::resizeEvent(event);
}

} // namespace platform
