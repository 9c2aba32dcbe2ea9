#pragma once
// The format of a picture file, told by its content, whatever the file's
// name: its first bytes.
#include <QByteArray>

#include <string_view>

namespace platform::picturefile {

// How a format's bytes are made ready for its decoder.
enum class Kind {
    Jpeg,  // marker walk: end, scans, cost, comments and profiles left out
    Png,   // chunk walk: end, ancillary chunks but transparency left out
    Ico,   // the first icon: a PNG one read as a PNG, any other as it is
    Plain, // given as they are
};

struct Signature {
    std::string_view magic; // the file's first bytes
    Kind kind;
    const char* readerFormat; // the name QImageReader knows it by
};

// The signature `data` starts with, or null when it is none of the formats
// a picture may come in: JPEG, PNG, GIF, BMP, PBM/PGM/PPM, ICO. Text formats
// (XPM, XBM, SVG) and the rest are not pictures here.
const Signature* signatureOf(const QByteArray& data);

} // namespace platform::picturefile
