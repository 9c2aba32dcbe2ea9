#include "platform/picturefile/Decode.h"

#include "platform/picturefile/Bytes.h"
#include "platform/picturefile/DecodePlan.h"
#include "platform/picturefile/Format.h"
#include "platform/picturefile/JpegWalk.h"
#include "platform/picturefile/Limits.h"
#include "platform/picturefile/PngIco.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

namespace platform::picturefile {

namespace {

constexpr std::int64_t kMiB = 1024 * 1024;

// The image reduced to `kept` by Qt's smooth scaling, as QImageReader
// reduces it, without the copy that scaling makes of an image in a format
// it does not take.
QImage reduced(QImage image, QSize kept) {
    image.convertTo(scalingFormat(image.format(), image.hasAlphaChannel()));
    return image.scaled(kept, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Qt's limit on the image a decoder allocates is one for the process;
// reading a picture sets it to ours and gives the old one back after.
class AllocationLimit {
public:
    explicit AllocationLimit(std::int64_t bytes) : old_(QImageReader::allocationLimit()) {
        QImageReader::setAllocationLimit(static_cast<int>(ceilDiv(bytes, kMiB)));
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(old_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

private:
    int old_;
};

// The image with its pixels only, at most 4 bytes a pixel. Some handlers
// note things of their own as text (the ICO handler the icon's depth); a
// QImage cannot forget a text, so such an image is copied without them.
QImage pixelsOnly(QImage image) {
    if (image.depth() > 32) {
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
    }
    if (!image.textKeys().isEmpty()) {
        QImage bare(image.size(), image.format());
        if (bare.isNull())
            return bare;
        bare.setColorTable(image.colorTable());
        const auto lineBytes =
            static_cast<std::size_t>(std::min(image.bytesPerLine(), bare.bytesPerLine()));
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(bare.scanLine(y), image.constScanLine(y), lineBytes);
        image = std::move(bare);
    }
    image.setColorSpace(QColorSpace());
    return image;
}

} // namespace

QImage decode(QByteArray file) {
    if (file.size() > kMaxFileBytes)
        return {};
    const Signature* signature = signatureOf(file);
    if (signature == nullptr)
        return {};

    // An icon file's first icon may be a whole PNG, which Qt's handler hands
    // to the PNG reader as it is: it is read here as any PNG is, under the
    // same rules. An icon of any other kind is at most 256 a side.
    if (signature->kind == Kind::Ico) {
        const auto icon = firstIcon(file);
        if (!icon)
            return {};
        const Signature* inner = signatureOf(file.mid(icon->first, 8));
        if (inner != nullptr && inner->kind == Kind::Png) {
            file = file.mid(icon->first, icon->second);
            signature = inner;
        }
    }

    // Made ready before the decoder sees a byte: Qt's handlers read text
    // chunks and comments while they read the header.
    Prepared prepared;
    switch (signature->kind) {
    case Kind::Jpeg:
        prepared.jpeg = walkJpeg(file);
        if (!prepared.jpeg)
            return {};
        prepared.bytes = std::move(prepared.jpeg->decodable);
        break;
    case Kind::Png: {
        std::optional<PngFacts> png = walkPng(file);
        if (!png)
            return {};
        prepared.bytes = std::move(png->decodable);
        prepared.png = true;
        prepared.interlaced = png->interlaced;
        break;
    }
    case Kind::Ico:
    case Kind::Plain:
        prepared.bytes = std::move(file);
        break;
    }
    file = QByteArray();
    prepared.gif = std::string_view(signature->readerFormat) == "gif";

    QBuffer buffer(&prepared.bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, signature->readerFormat);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(true);

    // The header's claim is checked before any pixel memory is allocated.
    const QSize claimed = reader.size();
    if (!claimed.isValid() || claimed.isEmpty() || claimed.width() > kMaxSide ||
        claimed.height() > kMaxSide)
        return {};
    const QSize kept = keptSize(claimed);
    // The orientation turns the picture after it is decoded and reduced.
    const QImageIOHandler::Transformations transformation = reader.transformation();
    // Qt's handlers name the format they decode to from the header (a
    // JPEG's is known from its walk).
    const QImage::Format format = prepared.jpeg ? QImage::Format_Invalid : reader.imageFormat();
    const Plan plan = planOf(prepared, claimed, kept, format, transformation);
    if (plan.bytes > kMaxDecodeBytes)
        return {};
    if (plan.decoderReduces && kept != claimed)
        reader.setScaledSize(kept);

    QImage image;
    {
        const AllocationLimit limit(kMaxDecodeBytes);
        if (!reader.read(&image))
            return {};
        if (!plan.decoderReduces && image.size() == claimed && kept != claimed)
            image = reduced(std::move(image), kept);
    }
    const bool turned = transformation & QImageIOHandler::TransformationRotate90;
    if (image.isNull() || image.size() != (turned ? kept.transposed() : kept))
        return {};
    return pixelsOnly(std::move(image));
}

} // namespace platform::picturefile
