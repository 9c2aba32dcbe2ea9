#include "platform/picturefile/DecodePlan.h"

#include "platform/picturefile/Bytes.h"
#include "platform/picturefile/Limits.h"

#include <algorithm>
#include <cmath>

namespace platform::picturefile {

namespace {

// The bytes of an image of `size` in `format`, laid out as QImage lays it.
std::int64_t imageBytes(QSize size, QImage::Format format) {
    const std::int64_t bits = QImage::toPixelFormat(format).bitsPerPixel();
    return ceilDiv(std::int64_t{size.width()} * bits, 32) * 4 * size.height();
}

// Besides the pixels, a decoder keeps a few lines of the picture (libpng
// and Qt's reduction while reading a PNG at most 40 bytes a pixel of one
// line, libjpeg a few lines of each component) and a pointer to each line.
constexpr std::int64_t kLineBytesPerPixel = 64;
constexpr std::int64_t kBytesPerLine = 16;

// The pixels libjpeg produces when Qt's handler asks it for `kept` out of
// `full`: the picture at the next multiple of 1/8 above the wanted scale,
// which Qt then reduces smoothly to `kept`.
QSize jpegOutputSize(QSize full, QSize kept) {
    if (kept == full)
        return full;
    const double f =
        std::min(double(full.width()) / kept.width(), double(full.height()) / kept.height());
    const int eighths = std::clamp(static_cast<int>(std::ceil(8 / f)), 1, 8);
    return QSize(static_cast<int>(ceilDiv(std::int64_t{full.width()} * eighths, 8)),
                 static_cast<int>(ceilDiv(std::int64_t{full.height()} * eighths, 8)));
}

} // namespace

QSize keptSize(QSize size) {
    if (size.width() <= kMaxPictureSide && size.height() <= kMaxPictureSide)
        return size;
    QSize kept = size.scaled(kMaxPictureSide, kMaxPictureSide, Qt::KeepAspectRatio);
    return kept.expandedTo(QSize(1, 1));
}

QImage::Format scalingFormat(QImage::Format format, bool alpha) {
    switch (format) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64_Premultiplied:
        return format;
    case QImage::Format_RGBA64:
    case QImage::Format_Grayscale16:
        return QImage::Format_RGBA64_Premultiplied;
    default:
        return alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    }
}

Plan planOf(const Prepared& prepared, QSize claimed, QSize kept, QImage::Format format,
            QImageIOHandler::Transformations transformation) {
    const bool reducing = kept != claimed;
    const std::int64_t keptBytes = imageBytes(kept, QImage::Format_ARGB32);
    Plan plan;
    // The file's bytes, the lines, and the picture as it is kept.
    plan.bytes = prepared.bytes.size() + kLineBytesPerPixel * claimed.width() +
                 kBytesPerLine * claimed.height() + keptBytes;
    if (prepared.jpeg) {
        // The coefficients, libjpeg's output at its scale (a grey picture
        // is converted to colour before Qt reduces it), and the picture
        // turned by its orientation.
        plan.decoderReduces = true;
        const QSize out = jpegOutputSize(claimed, kept);
        const bool grey = prepared.jpeg->grey;
        plan.bytes += prepared.jpeg->coefficientBytes +
                      imageBytes(out, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
        if (reducing)
            plan.bytes += (grey ? imageBytes(out, QImage::Format_RGB32) : 0) + keptBytes;
        if (transformation != QImageIOHandler::TransformationNone)
            plan.bytes += keptBytes;
        return plan;
    }
    // Qt's GIF handler names no format before it reads: its pixels are 4
    // bytes.
    if (format == QImage::Format_Invalid)
        format = QImage::Format_ARGB32;
    if (prepared.png && reducing && !prepared.interlaced &&
        (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32)) {
        // An 8-bit colour PNG read line by line and reduced as it is read.
        plan.decoderReduces = true;
        plan.bytes += imageBytes(kept, format);
        return plan;
    }
    // The whole picture, twice for a GIF (its handler keeps a copy of the
    // first frame when the frame is to be restored before the next); then
    // the picture converted for scaling (in place where its pixel size
    // stays) and reduced.
    const std::int64_t full = imageBytes(claimed, format);
    plan.bytes += prepared.gif ? 2 * full : full;
    if (reducing) {
        const QImage::Format scaling = scalingFormat(format, true);
        if (QImage::toPixelFormat(scaling).bitsPerPixel() !=
            QImage::toPixelFormat(format).bitsPerPixel())
            plan.bytes += imageBytes(claimed, scaling);
        plan.bytes += imageBytes(kept, scaling);
    }
    return plan;
}

} // namespace platform::picturefile
