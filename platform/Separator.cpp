#include "platform/Separator.h"

#include <QPainter>

namespace platform {

Separator::Separator(QWidget* parent) : QFrame(parent), RectControl(this) {
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

const PropertyTable& Separator::propertyTable() const {
    static const PropertyTable table(kSeparatorProperties);
    return table;
}

void Separator::resizeEvent(QResizeEvent* event) {
    setFrameShape(width() >= height() ? QFrame::HLine : QFrame::VLine);
    QFrame::resizeEvent(event);
}

void Separator::paintEvent(QPaintEvent* event) {
    // The sunken line is two pixels across, dark then light, centred on the
    // control: one pixel across keeps only the light half, invisible on a
    // light window. Such a control shows the dark half alone.
    const int across = frameShape() == QFrame::HLine ? height() : width();
    if (across >= 2) {
        QFrame::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
}

} // namespace platform
