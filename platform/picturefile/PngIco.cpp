/*
 * Steps through a PNG's chunks after its signature, collecting the ancillary chunks other than
 * tRNS that are to be dropped and reading the interlace flag. It also reads where an icon file's
 * first directory entry puts its image, checking each length against the bytes actually present.
 */
#include "platform/picturefile/PngIco.h"

#include "platform/picturefile/Bytes.h"

#include <cstdint>
#include <string_view>

namespace platform::picturefile {

std::optional<PngFacts> walkPng(const QByteArray& data) {
    constexpr qsizetype kSignatureBytes = 8;
    PngFacts facts;
    ByteRanges leftOut;
    qsizetype at = kSignatureBytes;
    // Each chunk has 12 bytes of length, type and CRC around its data: at=8 with length 13 gives
    // next=33.
    while (at + 12 <= data.size()) {
        const std::uint32_t length = bigEndian32(data, at);
        const std::string_view type(data.constData() + at + 4, 4);
        // PNG caps chunk lengths at 2^31-1, and the second test keeps next within data.
        if (length > std::uint32_t{0x7FFFFFFF} || length > std::uint64_t(data.size() - at - 12))
            return std::nullopt;
        const qsizetype next = at + 12 + static_cast<qsizetype>(length);
        // A lower-case first type letter (bit 5 set) marks an ancillary chunk.
        const bool ancillary = (type[0] & 0x20) != 0;
        if (ancillary && type != "tRNS")
            leftOut.emplace_back(at, next);
        if (type == "IHDR" && length >= 13)
            facts.interlaced = byteAt(data, at + 8 + 12) != 0;
        if (type == "IEND") {
            facts.decodable = without(data, leftOut, next);
            return facts;
        }
        at = next;
    }
    return std::nullopt;
}

std::optional<std::pair<qsizetype, qsizetype>> firstIcon(const QByteArray& data) {
    constexpr qsizetype kDirectory = 6;
    constexpr qsizetype kEntry = 16;
    if (data.size() < kDirectory + kEntry || littleEndian16(data, 4) == 0)
        return std::nullopt;
    const std::uint32_t bytes = littleEndian32(data, kDirectory + 8);
    const std::uint32_t offset = littleEndian32(data, kDirectory + 12);
    // Comparing in 64 bits and subtracting keeps offset+bytes from overflowing.
    if (offset > std::uint64_t(data.size()) || bytes > std::uint64_t(data.size()) - offset)
        return std::nullopt;
    return std::pair{static_cast<qsizetype>(offset), static_cast<qsizetype>(bytes)};
}

} // namespace platform::picturefile
