#pragma once
// Conversions between text and numbers, and 32-bit arithmetic that wraps.
// Every function here is defined for every input: no undefined behaviour.
#include <QString>
#include <QStringView>
#include <QVariant>
#include <cstdint>

namespace platform {

// Text to double. Surrounding blanks are ignored; the longest leading decimal
// number (sign, digits, point, exponent) is read and anything after it is
// ignored; empty text or text with no number gives 0. "nan" and "inf" are not
// numbers. Full-width digits, signs, point and exponent letter read like ASCII
// ones. An exponent beyond the double range gives an infinity (or 0 when the
// value is too small).
double CDbl(QStringView text);

// Double to signed 32-bit integer: truncation toward zero, NaN gives 0, values
// beyond the 32-bit range saturate at the nearest limit.
std::int32_t RuntimeCvtReal64ToSInt32(double value);

// Plain decimal text of an integer: ASCII digits, a minus sign when negative.
QString Str(std::int32_t value);

// A text boxed as a variant, and the plain text of a variant.
QVariant StringToVariant(const QString& text);
QString Str(const QVariant& value);

// Signed 32-bit two's-complement arithmetic that wraps modulo 2^32.
constexpr std::int32_t wrappingAdd(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrappingSub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr std::int32_t wrappingMul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace platform
