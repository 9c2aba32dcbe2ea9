// Fuzzes the picture-file reader: any bytes a file may hold give a picture
// or none. A picture is never larger than the kept size either way, holds at
// most 4 bytes a pixel and none of the file's text; nothing may crash, hang,
// take unbounded memory or trip a sanitizer on the way.
#include "platform/picturefile/Decode.h"
#include "platform/picturefile/Limits.h"

#include <cstdint>
#include <cstdlib>

namespace picturefile = platform::picturefile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QImage picture = picturefile::decode(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (picture.isNull())
        return 0;
    if (picture.width() < 1 || picture.height() < 1 ||
        picture.width() > picturefile::kMaxPictureSide ||
        picture.height() > picturefile::kMaxPictureSide || picture.depth() > 32 ||
        !picture.textKeys().isEmpty())
        std::abort();
    return 0;
}
