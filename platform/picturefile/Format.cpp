/*
 * Tells a picture's format by matching the file's first bytes against a fixed table of signatures.
 * The first entry the data starts with is returned, or null if none matches. The entry's kind
 * decides how the bytes are prepared for decoding, and its reader name decides which Qt reader
 * decodes them.
 */
#include "platform/picturefile/Format.h"

namespace platform::picturefile {

namespace {

using namespace std::string_view_literals;

// The formats a picture may come in, told by their first bytes.
constexpr Signature kSignatures[] = {
    {"\xFF\xD8\xFF"sv, Kind::Jpeg, "jpeg"}, {"\x89PNG\r\n\x1A\n"sv, Kind::Png, "png"},
    {"GIF87a"sv, Kind::Plain, "gif"},       {"GIF89a"sv, Kind::Plain, "gif"},
    {"BM"sv, Kind::Plain, "bmp"},           {"P1"sv, Kind::Plain, "pbm"},
    {"P4"sv, Kind::Plain, "pbm"},           {"P2"sv, Kind::Plain, "pgm"},
    {"P5"sv, Kind::Plain, "pgm"},           {"P3"sv, Kind::Plain, "ppm"},
    {"P6"sv, Kind::Plain, "ppm"},           {"\0\0\1\0"sv, Kind::Ico, "ico"},
};

} // namespace

const Signature* signatureOf(const QByteArray& data) {
    // A file shorter than a signature fails that signature's `starts_with`, so empty data matches
    // none.
    const std::string_view head(data.constData(), static_cast<std::size_t>(data.size()));
    for (const Signature& s : kSignatures) {
        if (head.starts_with(s.magic))
            return &s;
    }
    return nullptr;
}

} // namespace platform::picturefile
