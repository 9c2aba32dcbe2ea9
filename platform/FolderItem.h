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
    // too large, of a format not named below, truncated, corrupt, or beyond
    // the limits below. The content decides the format, whatever the file's
    // name: JPEG, PNG, GIF (its first frame), BMP, PBM/PGM/PPM or ICO (its
    // first icon); XPM, XBM, SVG and the rest are refused. A JPEG's EXIF
    // orientation is applied. The limits are checked on the file's bytes and
    // header before its pixels are decoded.
    //
    // The picture holds pixels only: no text and no colour profile of the
    // file's. One larger than kMaxPictureSide either way is kept reduced to
    // fit a square of that side, its aspect kept (a JPEG is decoded at the
    // reduced size; any other format is decoded whole, then reduced), so a
    // picture takes at most kMaxPictureSide² pixels of 4 bytes.
    PictureRef OpenAsPicture() const;

    // Limits that keep a hostile file from costing unbounded time or memory.
    static constexpr std::int64_t kMaxFileBytes = 32 * 1024 * 1024;
    static constexpr int kMaxSide = 10000;
    static constexpr int kMaxPictureSide = 1024;

    // What decoding one picture may take: the decoded pixels (4 bytes each,
    // 8 for a 16-bit PNG) of any format but JPEG; for a JPEG its pixels at
    // the reduced size it is decoded at, plus, for a progressive one (or one
    // whose components come in separate scans), the coefficients the decoder
    // keeps for the whole picture: 2 bytes for each of the 64 in every 8x8
    // block of every component (6 bytes a pixel in full colour, 3 with the
    // usual halved colour resolution). A 10000 x 10000 PNG fits, and so
    // does a 64-megapixel progressive JPEG in full colour as far as memory
    // goes.
    static constexpr std::int64_t kMaxDecodeBytes = std::int64_t{384} * 1024 * 1024;

    // A JPEG is decoded scan by scan, and each scan passes over every 8x8
    // block of the components it codes, however few bytes it takes: a file
    // of a few kilobytes that repeats a scan can keep the decoder busy for
    // seconds. Writers put about ten scans in a colour picture (libjpeg's
    // standard progression: 10 for colour, 6 for grey), and mature decoders
    // let their users refuse more than a few hundred. So a JPEG may have at
    // most kMaxJpegScans scans, and the steps its scans make the entropy
    // decoder take, counted from the scan headers (FolderItem.cpp says how),
    // at most kMaxJpegDecodeSteps. That is about a third of a second of
    // decoding on a 2.6 GHz core for a file made to cost the most, and lets
    // through every baseline JPEG within the side limit and a progressive
    // one of up to 58 megapixels in full colour with the standard
    // progression (4:2:0 colour: 99), or an arithmetic-coded one of up to 11.
    static constexpr int kMaxJpegScans = 256;
    static constexpr std::int64_t kMaxJpegDecodeSteps = std::int64_t{2} * 1024 * 1024 * 1024;

private:
    QString path_;
};

} // namespace platform
