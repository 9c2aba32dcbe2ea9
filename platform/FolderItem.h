#pragma once
// An item in the file system, named by its path: a file or folder that may
// or may not exist. A cheap value; nothing is opened until asked.
#include "platform/Picture.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace platform {

class FolderItem {
public:
    explicit FolderItem(QString path);

    // The path this item stands for, as given (cleaned of "." and "//").
    const QString& Path() const { return path_; }

    // The item called `name` inside this folder. It is an item even when no
    // such file exists; ask Exists(). `name` is one file name, not a path.
    FolderItem Child(const QString& name) const;

    bool Exists() const;
    bool IsFolder() const;

    // The file's bytes, or nothing when it is not a regular readable file or
    // holds more than kMaxFileBytes. Takes memory for what the file holds,
    // not for the limit.
    std::optional<QByteArray> Contents() const;

    // The file read as a picture, or an empty reference when it is not a
    // readable picture: missing, a folder, not a regular file, unreadable,
    // too large, of a format its extension does not name, truncated, corrupt,
    // claiming dimensions beyond the limits below, a JPEG with more scans
    // than they allow, or one whose pixels would take more than
    // `maxPixelBytes` (never more than kMaxPixelBytes). The extension decides
    // the format (".jpg"/".jpeg": JPEG, ".png": PNG); the content is never
    // sniffed. The limits are checked on the file's bytes and header before
    // its pixels are decoded.
    PictureRef OpenAsPicture(std::int64_t maxPixelBytes = kMaxPixelBytes) const;

    // Limits that keep a hostile file from costing unbounded time or memory.
    static constexpr std::int64_t kMaxFileBytes = 32 * 1024 * 1024;
    static constexpr int kMaxSide = 10000;
    static constexpr std::int64_t kMaxPixelBytes = 64 * 1024 * 1024; // at 4 bytes a pixel

    // A progressive JPEG is decoded once per scan, and each scan passes over
    // the whole picture, however few bytes it takes: a file that repeats one
    // small scan thousands of times takes minutes. Writers put about ten
    // scans in a colour picture (libjpeg's standard progression: 10 for
    // colour, 6 for grey, 18 for CMYK), and mature decoders let their users
    // refuse more than a few hundred (libjpeg-turbo's -maxscans). So a JPEG
    // may have at most kMaxJpegScans scans, and at most kMaxJpegScanPixels
    // scans times pixels: 256 scans up to a megapixel, 16 at the largest
    // size allowed above. Either way the scans cost about as long as
    // decoding a real 16-megapixel picture does.
    static constexpr int kMaxJpegScans = 256;
    static constexpr std::int64_t kMaxJpegScanPixels = std::int64_t{256} * 1024 * 1024;

private:
    QString path_;
};

} // namespace platform
