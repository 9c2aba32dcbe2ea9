#include "platform/FolderItem.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

enum class Format { Jpeg, Png };

struct FormatBySuffix {
    const char* suffix; // lower case, without the dot
    Format format;
    const char* readerFormat; // the name QImageReader knows it by
};

constexpr std::array<FormatBySuffix, 3> kFormats{{
    {"jpg", Format::Jpeg, "jpeg"},
    {"jpeg", Format::Jpeg, "jpeg"},
    {"png", Format::Png, "png"},
}};

const FormatBySuffix* formatFor(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const auto& f : kFormats) {
        if (suffix == QLatin1String(f.suffix))
            return &f;
    }
    return nullptr;
}

// libjpeg decodes a cut-off file without complaint, filling the missing rows
// with grey; a complete file ends with the EOI marker, possibly followed by
// zero padding that some writers add.
bool endsWithJpegEoi(const QByteArray& data) {
    qsizetype end = data.size();
    while (end > 0 && data[end - 1] == '\0')
        --end;
    return end >= 4 && static_cast<unsigned char>(data[0]) == 0xFF &&
           static_cast<unsigned char>(data[1]) == 0xD8 &&
           static_cast<unsigned char>(data[end - 2]) == 0xFF &&
           static_cast<unsigned char>(data[end - 1]) == 0xD9;
}

bool sizeWithinLimits(const QSize& size, std::int64_t maxPixelBytes) {
    if (!size.isValid() || size.isEmpty())
        return false;
    if (size.width() > FolderItem::kMaxSide || size.height() > FolderItem::kMaxSide)
        return false;
    const std::int64_t bytes = std::int64_t{size.width()} * size.height() * 4;
    return bytes <= maxPixelBytes;
}

// Whether the marker after 0xFF starts a segment with a length, as the
// decoder reads it: frame headers and tables (C0-CF), scan header, DQT, DNL,
// DRI (DA-DD), application data (E0-EF) and comments (FE).
bool hasLength(unsigned char marker) {
    return (marker >= 0xC0 && marker <= 0xCF) || (marker >= 0xDA && marker <= 0xDD) ||
           (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

// The number of scans (start-of-scan markers) the decoder would read in a
// JPEG, counting no further than one past `enough`. It walks the file as
// libjpeg does: a segment with a length is stepped over whole, so bytes
// inside a comment or an embedded thumbnail are never taken for markers.
// Anywhere else (scan data, stray bytes) 0xFF starts a marker unless 0x00
// follows (a stuffed data byte) or another 0xFF (fill); restart markers and
// the markers libjpeg rejects stand alone. Overcounting where libjpeg would
// fail anyway is harmless; only missing a scan it reads would not be.
int jpegScanCount(const QByteArray& data, int enough) {
    const auto byteAt = [&data](qsizetype i) { return static_cast<unsigned char>(data[i]); };
    int scans = 0;
    qsizetype i = 2; // past SOI, which the caller has checked
    while (i + 1 < data.size()) {
        if (byteAt(i) != 0xFF || byteAt(i + 1) == 0xFF || byteAt(i + 1) == 0x00) {
            ++i;
            continue;
        }
        const unsigned char marker = byteAt(i + 1);
        i += 2;
        if (marker == 0xD9) // EOI: the decoder reads no further
            break;
        if (marker == 0xDA && ++scans > enough)
            break;
        if (hasLength(marker) && i + 1 < data.size()) {
            const int length = (byteAt(i) << 8) | byteAt(i + 1);
            // The length counts its own two bytes; libjpeg skips at least those.
            i += std::max(length, 2);
        }
    }
    return scans;
}

} // namespace

FolderItem::FolderItem(QString path) : path_(QDir::cleanPath(std::move(path))) {}

FolderItem FolderItem::Child(const QString& name) const {
    return FolderItem(path_ + QLatin1Char('/') + name);
}

bool FolderItem::Exists() const {
    return !path_.isEmpty() && QFileInfo::exists(path_);
}

bool FolderItem::IsFolder() const {
    return !path_.isEmpty() && QFileInfo(path_).isDir();
}

std::optional<QByteArray> FolderItem::Contents() const {
    const QFileInfo info(path_);
    // Only regular files: a folder has no content, and opening a FIFO or a
    // device could block or never end.
    if (!info.isFile() || info.size() > kMaxFileBytes)
        return std::nullopt;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || file.isSequential())
        return std::nullopt;
    // Room for the measured size plus one byte, which tells whether the file
    // holds more: it may have grown since it was measured, and the system
    // reports some files (those in /proc) as empty. Then reading goes on in
    // growing steps, never past the limit plus that one byte.
    QByteArray bytes(static_cast<qsizetype>(info.size()) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        const qint64 got = file.read(bytes.data() + used, bytes.size() - used);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            break;
        used += static_cast<qsizetype>(got);
        if (used == bytes.size()) {
            if (used > kMaxFileBytes)
                return std::nullopt;
            constexpr qsizetype kFirstStep = 64 * 1024;
            bytes.resize(static_cast<qsizetype>(std::min<std::int64_t>(
                std::max<std::int64_t>(2 * std::int64_t{used}, kFirstStep), kMaxFileBytes + 1)));
        }
    }
    bytes.truncate(used);
    return bytes;
}

PictureRef FolderItem::OpenAsPicture(std::int64_t maxPixelBytes) const {
    maxPixelBytes = std::min(maxPixelBytes, kMaxPixelBytes);
    const FormatBySuffix* format = formatFor(path_);
    if (format == nullptr || maxPixelBytes <= 0)
        return nullptr;

    std::optional<QByteArray> contents = Contents();
    if (!contents)
        return nullptr;
    QByteArray& data = *contents;
    if (format->format == Format::Jpeg && !endsWithJpegEoi(data))
        return nullptr;

    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format->readerFormat);
    reader.setAutoDetectImageFormat(false);
    reader.setDecideFormatFromContent(false);
    constexpr std::int64_t kMiB = 1024 * 1024;
    reader.setAllocationLimit(static_cast<int>((maxPixelBytes + kMiB - 1) / kMiB));

    // The header's claim is checked before any pixel memory is allocated.
    const QSize claimed = reader.size();
    if (!sizeWithinLimits(claimed, maxPixelBytes))
        return nullptr;
    if (format->format == Format::Jpeg) {
        const std::int64_t pixels = std::int64_t{claimed.width()} * claimed.height();
        const int allowed =
            static_cast<int>(std::min<std::int64_t>(kMaxJpegScans, kMaxJpegScanPixels / pixels));
        if (jpegScanCount(data, allowed) > allowed)
            return nullptr;
    }

    QImage image;
    if (!reader.read(&image) || image.isNull() || image.size() != claimed ||
        image.sizeInBytes() > maxPixelBytes)
        return nullptr;
    return std::make_shared<Picture>(std::move(image));
}

} // namespace platform
