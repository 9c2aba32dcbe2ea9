/*
 * Checks the platform conversion helpers with table-driven gtest cases. CDbl reads a leading
 * decimal number from text into a double. RuntimeCvtReal64ToSInt32 truncates a double to a 32-bit
 * int and saturates outside its range. Str writes integers and variants back to text, and the
 * wrapping helpers do 32-bit arithmetic modulo 2^32. Some tests chain these helpers, reading Str's
 * output back through CDbl to check the round trip. SCOPED_TRACE names the input of any failing
 * row.
 */
#include "platform/core/Conversions.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace {

using platform::CDbl;
using platform::RuntimeCvtReal64ToSInt32;

// Infinity is what CDbl must give for exponents past the double range. kMax and kMin are the
// bounds the int conversion saturates to.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// EXPECT_EQ compares each row exactly, so the expected double allows no tolerance.
struct TextToDouble {
    QString text;
    double expected;
};

// Builds long runs of one character for the long-input tests, e.g. repeated('0', 3) gives "000".
QString repeated(char c, int count) {
    return QString(count, QLatin1Char(c));
}

// A sign, point or exponent with no digits after it is not part of the number. So "1e+" reads as
// 1, "-." reads as 0, and "0x10" stops after its leading 0.
TEST(CDbl, ReadsTheLeadingDecimalNumberAndIgnoresTheRest) {
    const TextToDouble rows[] = {
        {"", 0.0},
        {"abc", 0.0},
        {"12abc", 12.0},
        {" 42 ", 42.0},
        {"\t\n42\r", 42.0},
        {"2.5", 2.5},
        {"-2.5", -2.5},
        {"+7", 7.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"-.5", -0.5},
        {"-", 0.0},
        {"+", 0.0},
        {".", 0.0},
        {"-.", 0.0},
        {".e5", 0.0},
        {"- 5", 0.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1e-", 1.0},
        {"1E3", 1000.0},
        {"2.5e-1", 0.25},
        {"0x10", 0.0},
        {"99999999999", 99999999999.0},
        {"-99999999999", -99999999999.0},
        {"10000", 10000.0},
        {"30ダメージ", 30.0},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(CDbl(row.text), row.expected);
    }
}

// These spellings do not count as numbers, so they give 0 like any text with no leading digits.
TEST(CDbl, NanAndInfinityAreNoNumbers) {
    for (const char* text : {"nan", "NaN", "inf", "-inf", "+inf", "infinity", "Infinity"}) {
        SCOPED_TRACE(text);
        const double value = CDbl(QString::fromLatin1(text));
        EXPECT_EQ(value, 0.0);
    }
}

// Full-width digits, signs, point and exponent letters read like ASCII, and the two can be mixed,
// as in the row that gives 100. The ideographic space counts as surrounding whitespace.
TEST(CDbl, ReadsFullWidthDigitsSignsPointAndExponentLikeAscii) {
    const TextToDouble rows[] = {
        {"３０", 30.0},      {"－５", -5.0},     {"＋７", 7.0},   {"１．５", 1.5},
        {"２ｅ３", 2000.0},  {"２Ｅ３", 2000.0}, {"1０0", 100.0}, {"\u3000４２\u3000", 42.0},
        {"\u3000 -1", -1.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(CDbl(row.text), row.expected);
    }
}

TEST(CDbl, ExponentBeyondTheDoubleRangeGivesInfinityOrSignedZero) {
    const TextToDouble rows[] = {
        {"1e999", kInf},
        {"-1e999", -kInf},
        {"1e309", kInf},
        {"1e-999", 0.0},
        {"1e99999999999999999999", kInf},
        {"-1e99999999999999999999", -kInf},
        {"1e-99999999999999999999", 0.0},
        {"0e99999999999999999999", 0.0},
        {"0.000001e99999999999999999999", kInf},
        {"123e-99999999999999999999", 0.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        EXPECT_EQ(CDbl(row.text), row.expected);
    }
    // EXPECT_EQ against 0.0 cannot tell -0.0 apart, so signbit checks that underflow keeps the
    // sign.
    EXPECT_TRUE(std::signbit(CDbl(u"-1e-999")));
    EXPECT_FALSE(std::signbit(CDbl(u"1e-999")));
}

TEST(CDbl, VeryLongDigitStringsAreReadByTheirValue) {
    // 1 followed by 400 zeros is 1e400, which is past the double range, so the result is infinity.
    EXPECT_EQ(CDbl("1" + repeated('0', 400)), kInf);
    EXPECT_EQ(CDbl("-" + repeated('9', 5000)), -kInf);
    EXPECT_EQ(CDbl(repeated('0', 5000) + "42"), 42.0);
    // The 1 sits 401 places after the point, so the value is 1e-401. That is below the smallest
    // subnormal, so the result is 0.
    EXPECT_EQ(CDbl("0." + repeated('0', 400) + "1"), 0.0);
    // Leading zeros of the fraction and the exponent make up for each other.
    EXPECT_EQ(CDbl("0." + repeated('0', 5000) + "1e5005"), 10000.0);
    EXPECT_EQ(CDbl("1" + repeated('0', 5000) + "e-5000"), 1.0);
    // 2 followed by 20 zeros is 2e20, which is above the 64-bit integer range, and it must still
    // come out exact.
    EXPECT_EQ(CDbl("2" + repeated('0', 20)), 2e20);
}

// Fractions are dropped toward zero, so -2.5 gives -2 and -0.5 gives 0 rather than -1.
TEST(RuntimeCvtReal64ToSInt32, TruncatesTowardZero) {
    EXPECT_EQ(RuntimeCvtReal64ToSInt32(2.5), 2);
    EXPECT_EQ(RuntimeCvtReal64ToSInt32(-2.5), -2);
    EXPECT_EQ(RuntimeCvtReal64ToSInt32(-0.5), 0);
    EXPECT_EQ(RuntimeCvtReal64ToSInt32(0.0), 0);
    // A random fraction below 1 times K stays below K.
    EXPECT_EQ(RuntimeCvtReal64ToSInt32(std::nextafter(1.0, 0.0) * 10000.0), 9999);
    // Values just inside the bounds only lose their fraction, so they land exactly on kMax and
    // kMin.
    EXPECT_EQ(RuntimeCvtReal64ToSInt32(2147483647.9), kMax);
    EXPECT_EQ(RuntimeCvtReal64ToSInt32(-2147483648.9), kMin);
}

// NaN of either sign gives 0. Values from 2^31 up give kMax, and values below -2^31 give kMin.
// -2147483648.0 itself is in range.
TEST(RuntimeCvtReal64ToSInt32, SaturatesOutsideTheRangeAndGivesZeroForNan) {
    const struct {
        double value;
        std::int32_t expected;
    } rows[] = {
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-std::numeric_limits<double>::quiet_NaN(), 0},
        {kInf, kMax},
        {-kInf, kMin},
        {2147483648.0, kMax},
        {-2147483648.0, kMin},
        {-2147483649.0, kMin},
        {99999999999.0, kMax},
        {-99999999999.0, kMin},
        {std::numeric_limits<double>::max(), kMax},
        {std::numeric_limits<double>::lowest(), kMin},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(RuntimeCvtReal64ToSInt32(row.value), row.expected);
    }
}

// Str writes ASCII digits, with a minus sign only for negatives. Reading each text back through
// CDbl and the truncation gives the same integer, kMin included.
TEST(Str, WritesPlainAsciiDecimalThatReadsBackToTheSameValue) {
    const struct {
        std::int32_t value;
        const char* text;
    } rows[] = {
        {0, "0"},
        {1, "1"},
        {-1, "-1"},
        {10000, "10000"},
        {-4291, "-4291"},
        {kMax, "2147483647"},
        {kMin, "-2147483648"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(platform::Str(row.value), QString::fromLatin1(row.text));
        EXPECT_EQ(RuntimeCvtReal64ToSInt32(CDbl(platform::Str(row.value))), row.value);
    }
}

// Text taken through a variant comes back unchanged. A null QString, an empty one, surrounding
// spaces and number-like text such as "007" or "1e5" are not normalised.
TEST(Str, AVariantGivesBackTheTextItWasMadeOfUnchanged) {
    for (const QString& text : {QString(), QString(""), QString("イシュト"), QString(" a b "),
                                QString("1e5"), QString("007"), QString("ボインさん！")}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(platform::Str(platform::StringToVariant(text)), text);
    }
}

// Results wrap into the signed range modulo 2^32. For example, 3 * 1000000000 = 3000000000, and
// subtracting 4294967296 gives -1294967296. Likewise 2 * kMin is -2^32, which wraps to 0.
TEST(WrappingArithmetic, WrapsModulo2To32) {
    EXPECT_EQ(platform::wrappingSub(kMin, 1), kMax);
    EXPECT_EQ(platform::wrappingAdd(kMax, 1), kMin);
    EXPECT_EQ(platform::wrappingAdd(kMax, 9999), kMin + 9998);
    EXPECT_EQ(platform::wrappingSub(10000, -30), 10030);
    EXPECT_EQ(platform::wrappingMul(3, 1'000'000'000), -1'294'967'296);
    EXPECT_EQ(platform::wrappingMul(2, kMin), 0);
    EXPECT_EQ(platform::wrappingMul(2, -5), -10);
}

} // namespace
