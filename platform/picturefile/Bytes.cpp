/*
 * Copies the bytes before `end` into a new array, leaving out each gap range.
 */
#include "platform/picturefile/Bytes.h"

namespace platform::picturefile {

QByteArray without(const QByteArray& data, const ByteRanges& gaps, qsizetype end) {
    if (gaps.empty())
        return data.left(end);
    QByteArray out;
    qsizetype from = 0;
    for (const auto& [begin, until] : gaps) {
        out.append(data.constData() + from, begin - from);
        // The next kept run starts where this gap ends, so the gaps must be ascending and must not
        // overlap.
        from = until;
    }
    out.append(data.constData() + from, end - from);
    return out;
}

} // namespace platform::picturefile
