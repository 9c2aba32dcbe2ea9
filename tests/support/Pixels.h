#pragma once
// Reading what a grabbed window shows. Header-only.
#include <QImage>
#include <QPoint>
#include <QRect>

// Whether some row of `area` (some column, for an upright line) is visibly
// darker than `background` along all of its length in `image`.
inline bool showsALine(const QImage& image, const QRect& area, QRgb background,
                       Qt::Orientation orientation) {
    const bool horizontal = orientation == Qt::Horizontal;
    const int lines = horizontal ? area.height() : area.width();
    const int length = horizontal ? area.width() : area.height();
    for (int line = 0; line < lines; ++line) {
        bool visible = true;
        for (int along = 0; along < length && visible; ++along) {
            const QPoint at =
                area.topLeft() + (horizontal ? QPoint(along, line) : QPoint(line, along));
            visible = qGray(image.pixel(at)) < qGray(background) - 40;
        }
        if (visible)
            return true;
    }
    return false;
}
