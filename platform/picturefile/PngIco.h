#pragma once
// A PNG's chunk walk, and where an icon file keeps the icon Qt reads: a PNG
// inside an icon file is read under the same rules as any PNG.
#include <QByteArray>

#include <optional>
#include <utility>

namespace platform::picturefile {

struct PngFacts {
    QByteArray decodable;
    bool interlaced = false;
};

// The PNG `data` (whose signature has matched) with only the chunks that
// make its pixels: the critical ones and the transparency (tRNS). Text (a
// compressed chunk can inflate to megabytes), colour profiles and every
// other ancillary chunk, which libpng would decompress or keep and the
// picture would not, are left out, and so is anything after IEND. Nothing
// when it is cut before IEND.
std::optional<PngFacts> walkPng(const QByteArray& data);

// Where the first icon of an icon file lies (the one Qt's handler reads),
// as its offset and size, or nothing when the directory has none or points
// outside the file, which Qt's handler refuses too.
std::optional<std::pair<qsizetype, qsizetype>> firstIcon(const QByteArray& data);

} // namespace platform::picturefile
