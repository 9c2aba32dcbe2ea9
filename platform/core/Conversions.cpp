#include "platform/core/Conversions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {

bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r' ||
           c == u'\u3000';
}

// The ASCII character a character of a number stands for, full-width forms
// included; 0 for anything that cannot be part of a number.
char numberChar(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return static_cast<char>(c);
    if (c >= u'\uFF10' && c <= u'\uFF19')
        return static_cast<char>('0' + (c - u'\uFF10'));
    switch (c) {
    case u'+':
    case u'\uFF0B':
        return '+';
    case u'-':
    case u'\uFF0D':
        return '-';
    case u'.':
    case u'\uFF0E':
        return '.';
    case u'e':
    case u'E':
    case u'\uFF45':
    case u'\uFF25':
        return 'e';
    default:
        return 0;
    }
}

// The leading number of a text, rewritten in ASCII for std::from_chars, with
// what is needed to tell overflow from underflow when from_chars cannot
// represent it.
struct ScannedNumber {
    std::string ascii; // without a '+' sign, which from_chars rejects
    bool negative = false;
    std::int64_t magnitude = 0; // decimal exponent of the first non-zero digit
};

constexpr std::int64_t kExponentLimit = 1'000'000'000'000'000; // far past any double

bool scanNumber(QStringView text, ScannedNumber& out) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto at = [&](qsizetype k) { return k < n ? numberChar(text[k].unicode()) : char(0); };

    while (i < n && isBlank(text[i].unicode()))
        ++i;

    if (at(i) == '+' || at(i) == '-') {
        out.negative = at(i) == '-';
        if (out.negative)
            out.ascii += '-';
        ++i;
    }

    std::int64_t digitCount = 0;
    std::int64_t firstNonZero = -1; // index among all mantissa digits
    auto takeDigits = [&] {
        while (at(i) >= '0' && at(i) <= '9') {
            if (firstNonZero < 0 && at(i) != '0')
                firstNonZero = digitCount;
            out.ascii += at(i);
            ++digitCount;
            ++i;
        }
    };
    takeDigits();
    const std::int64_t integerDigits = digitCount;
    if (at(i) == '.') {
        out.ascii += '.';
        ++i;
        takeDigits();
    }
    if (digitCount == 0)
        return false;

    // An exponent counts only with at least one digit; "1e" and "1e+" read as 1.
    std::int64_t exponent = 0;
    if (at(i) == 'e') {
        qsizetype k = i + 1;
        bool negativeExponent = false;
        if (at(k) == '+' || at(k) == '-') {
            negativeExponent = at(k) == '-';
            ++k;
        }
        if (at(k) >= '0' && at(k) <= '9') {
            out.ascii += 'e';
            if (negativeExponent)
                out.ascii += '-';
            while (at(k) >= '0' && at(k) <= '9') {
                exponent = std::min(exponent * 10 + (at(k) - '0'), kExponentLimit);
                out.ascii += at(k);
                ++k;
            }
            if (negativeExponent)
                exponent = -exponent;
        }
    }

    // Digits of the integer part stand at 10^(integerDigits - 1) down to 10^0,
    // those of the fraction at 10^-1 and below.
    if (firstNonZero >= 0)
        out.magnitude = integerDigits - 1 - firstNonZero + exponent;
    return true;
}

} // namespace

double CDbl(QStringView text) {
    ScannedNumber number;
    if (!scanNumber(text, number))
        return 0.0;

    double value = 0.0;
    const char* first = number.ascii.data();
    const char* last = first + number.ascii.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value as it was; a number whose first digit
        // stands at or above the units overflowed, any other underflowed.
        const double limit = number.magnitude >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
        return number.negative ? -limit : limit;
    }
    if (ec != std::errc() || ptr != last)
        return 0.0;
    return value;
}

std::int32_t RuntimeCvtReal64ToSInt32(double value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483649.0)
        return std::numeric_limits<std::int32_t>::min();
    // Inside (-2^31 - 1, 2^31) truncation toward zero lands in range.
    return static_cast<std::int32_t>(value);
}

QString Str(std::int32_t value) {
    return QString::number(value);
}

QVariant StringToVariant(const QString& text) {
    return QVariant(text);
}

QString Str(const QVariant& value) {
    return value.toString();
}

} // namespace platform
