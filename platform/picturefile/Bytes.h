#pragma once
// Reading a picture file's numbers from its bytes, and leaving parts of it
// out; the callers have checked that the bytes read are in the file.
#include <QByteArray>

#include <cstdint>
#include <utility>
#include <vector>

namespace platform::picturefile {

inline unsigned byteAt(const QByteArray& data, qsizetype i) {
    return static_cast<unsigned char>(data[i]);
}

inline unsigned bigEndian16(const QByteArray& data, qsizetype i) {
    return (byteAt(data, i) << 8) | byteAt(data, i + 1);
}

inline std::uint32_t bigEndian32(const QByteArray& data, qsizetype i) {
    return (std::uint32_t{bigEndian16(data, i)} << 16) | bigEndian16(data, i + 2);
}

inline unsigned littleEndian16(const QByteArray& data, qsizetype i) {
    return byteAt(data, i) | (byteAt(data, i + 1) << 8);
}

inline std::uint32_t littleEndian32(const QByteArray& data, qsizetype i) {
    return littleEndian16(data, i) | (std::uint32_t{littleEndian16(data, i + 2)} << 16);
}

inline std::int64_t ceilDiv(std::int64_t a, std::int64_t b) {
    return (a + b - 1) / b;
}

// Byte ranges [begin, until) of a file, ascending and apart.
using ByteRanges = std::vector<std::pair<qsizetype, qsizetype>>;

// `data` without the byte ranges in `gaps` and without anything from `end`
// on.
QByteArray without(const QByteArray& data, const ByteRanges& gaps, qsizetype end);

} // namespace platform::picturefile
