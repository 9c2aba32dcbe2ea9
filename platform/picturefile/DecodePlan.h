#pragma once
// How a picture is decoded to the size it is kept at, and the memory that
// takes at its peak, known from the file's walk and its header before any
// pixel is decoded (kMaxDecodeBytes says what is counted).
#include "platform/picturefile/JpegWalk.h"

#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QSize>

#include <cstdint>
#include <optional>

namespace platform::picturefile {

// The side lengths a picture of `size` is kept at: at most kMaxPictureSide
// either way, its aspect kept.
QSize keptSize(QSize size);

// A file made ready for its decoder, and what its walk learnt.
struct Prepared {
    QByteArray bytes;
    std::optional<JpegFacts> jpeg;
    bool png = false;
    bool interlaced = false; // an interlaced PNG
    bool gif = false;
};

// The format Qt's smooth scaling works in for an image of `format`: it
// converts any other first, into a copy of the whole image. Converted here
// instead, the image is converted in place where the pixel size stays.
QImage::Format scalingFormat(QImage::Format format, bool alpha);

// How a picture is decoded, and the memory that takes at its peak: the
// file's bytes, which stay until the end, and every image made on the way.
struct Plan {
    bool decoderReduces = false; // the decoder is asked for the kept size
    std::int64_t bytes = 0;
};

// The plan for the prepared file whose header claims a picture of `claimed`
// pixels in `format` (Format_Invalid where the decoder names none before it
// reads), kept at `kept` and turned by `transformation`.
Plan planOf(const Prepared& prepared, QSize claimed, QSize kept, QImage::Format format,
            QImageIOHandler::Transformations transformation);

} // namespace platform::picturefile
