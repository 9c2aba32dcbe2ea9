// Fuzzes the HP conversion: any text → CDbl → 32-bit integer → Str, and back.
// The integer must survive the round trip through its own text, and nothing
// may crash or trip a sanitizer on the way.
#include "platform/core/Conversions.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const double d = platform::CDbl(text);
    const std::int32_t hp = platform::RuntimeCvtReal64ToSInt32(d);
    const QString written = platform::Str(hp);
    if (platform::RuntimeCvtReal64ToSInt32(platform::CDbl(written)) != hp)
        std::abort();
    // A boxed text comes back unchanged.
    if (platform::Str(platform::StringToVariant(text)) != text)
        std::abort();
    // Saturation: the integer never lies outside what the double says.
    if (!std::isnan(d) && ((d >= 1.0 && hp < 1) || (d <= -1.0 && hp > -1)))
        std::abort();
    return 0;
}
