// The property-list writer and reader: byte layout of each type, round trips,
// and malformed lists that must fail cleanly without reading past the end.
#include "platform/core/PropertyList.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <algorithm>
#include <limits>
#include <map>
#include <string>
#include <vector>

using platform::PropertyItem;
using platform::PropertyListException;
using platform::PropertyListWriter;
using platform::PropertyType;
using platform::PropertyValue;
using platform::readPropertyList;

namespace {

// A small property table, matched without regard to letter case as a target's
// own table would be.
std::optional<PropertyType> testTypeOf(QByteArrayView name) {
    // Built once; the keys are lowercase, so lowering the looked-up name gives the case-blind
    // match, e.g. "TextColor" becomes "textcolor" and yields Color, while a name missing from the
    // table yields nullopt.
    static const std::map<QByteArray, PropertyType> table = {
        {"name", PropertyType::String},       {"index", PropertyType::Int32},
        {"left", PropertyType::Int32},        {"text", PropertyType::String},
        {"visible", PropertyType::Boolean},   {"textcolor", PropertyType::Color},
        {"multiline", PropertyType::Boolean}, {"macprocid", PropertyType::Int32},
        {"helptag", PropertyType::String},
    };
    const auto found = table.find(name.toByteArray().toLower());
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in "0000000A
// 496D616765" only group the digits for reading.
QByteArray hex(const char* spaced) {
    return QByteArray::fromHex(QByteArray(spaced));
}

// Reads from a buffer of exactly the list's size, so that a sanitizer build
// flags any read past the last byte.
std::vector<PropertyItem> readExact(const QByteArray& list) {
    // A QByteArray keeps a terminating null after its data, so a read one past its end would go
    // unnoticed; the vector's storage ends at the last byte.
    std::vector<char> exact(list.begin(), list.end());
    return readPropertyList(QByteArrayView(exact.data(), qsizetype(exact.size())), testTypeOf);
}

// Returns the message of a PropertyListException, or "(no exception)" when the read succeeds; any
// other exception type propagates and fails the test.
std::string failureOf(const QByteArray& list) {
    try {
        readExact(list);
    } catch (const PropertyListException& e) {
        return e.what();
    }
    return "(no exception)";
}

} // namespace

// ---- encodings ------------------------------------------------------------

struct EncodingCase {
    const char* label;
    PropertyValue value;
    const char* name;
    // Written as spaced hex and turned into bytes by hex(); the name part is compared separately.
    const char* valueHex; // the bytes after "name "
};

class PropertyEncoding : public ::testing::TestWithParam<EncodingCase> {};

// Expects the bytes to be the name as given, one space, then the value bytes; both sides are
// compared as spaced hex so a mismatch prints readable bytes. The bytes must then read back as one
// item with the same spelling and value.
TEST_P(PropertyEncoding, WritesExactBytesAndReadsTheSameValueBack) {
    const EncodingCase& c = GetParam();
    const QByteArray bytes = PropertyListWriter().add(c.name, c.value).bytes();
    EXPECT_EQ(bytes.toHex(' '), (QByteArray(c.name) + ' ' + hex(c.valueHex)).toHex(' '));

    const auto items = readExact(bytes);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].name, QByteArray(c.name));
    EXPECT_EQ(items[0].value, c.value);
}

// Int32 values are four big-endian bytes in two's complement, so 199 is 000000C7 and -1 is
// FFFFFFFF; a colour is three bytes in red, green, blue order; a string is a four-byte big-endian
// byte count followed by its UTF-8 bytes. The lambda names each instance by its label.
INSTANTIATE_TEST_SUITE_P(
    EveryType, PropertyEncoding,
    ::testing::Values(
        EncodingCase{"Int32Zero", std::int32_t{0}, "Left", "00000000"},
        EncodingCase{"Int32Small", std::int32_t{199}, "Left", "000000C7"},
        EncodingCase{"Int32MinusOne", std::int32_t{-1}, "Left", "FFFFFFFF"},
        EncodingCase{"Int32Min", std::numeric_limits<std::int32_t>::min(), "Index", "80000000"},
        EncodingCase{"Int32Max", std::numeric_limits<std::int32_t>::max(), "Index", "7FFFFFFF"},
        EncodingCase{"BooleanFalse", false, "Visible", "00"},
        EncodingCase{"BooleanTrue", true, "Visible", "01"},
        EncodingCase{"ColorBlack", QColor(0, 0, 0), "TextColor", "000000"},
        EncodingCase{"ColorWhite", QColor(255, 255, 255), "TextColor", "FFFFFF"},
        EncodingCase{"ColorRgbOrder", QColor(1, 2, 3), "TextColor", "010203"},
        EncodingCase{"StringEmpty", QString(), "HelpTag", "00000000"},
        EncodingCase{"StringAscii", QString("ImageWell5"), "Name",
                     "0000000A 496D616765 57656C6C35"},
        // Four characters, twelve bytes: the length counts bytes.
        EncodingCase{"StringCountsBytes", QString::fromUtf8("体力値："), "Text",
                     "0000000C E4BD93 E58A9B E580A4 EFBC9A"},
        EncodingCase{"StringCarriageReturns", QString::fromUtf8("a\rb\r"), "Text",
                     "00000004 610D620D"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(PropertyListWriter, AStringGivenAsUtf8BytesIsWrittenAsTheSameStringText) {
    for (const char* text : {"", "ImageWell5", "体力値：", "a\rb\r"}) {
        // Each sample, including the empty, multibyte and carriage-return texts, must give
        // identical bytes through both writer calls.
        EXPECT_EQ(PropertyListWriter().utf8String("Text", text).bytes(),
                  PropertyListWriter().string("Text", QString::fromUtf8(text)).bytes())
            << text;
    }
}

TEST(PropertyListReader, ReadsIndexBytes80000000AsSignedMinimum) {
    const auto items = readExact(QByteArray("Index ") + hex("80000000"));
    ASSERT_EQ(items.size(), 1u);
    // The bytes 80000000 must come back with the sign bit taken as a sign: read as unsigned they
    // would give 2147483648, which the comparison would reject.
    EXPECT_EQ(std::get<std::int32_t>(items[0].value), -2147483648LL);
}

TEST(PropertyListReader, EmptyStringAndInt32ZeroShareBytesAndNextItemStartsFourBytesOn) {
    const QByteArray asString =
        PropertyListWriter().string("HelpTag", QString()).boolean("Visible", true).bytes();
    const QByteArray asInt =
        PropertyListWriter().int32("Index", 0).boolean("Visible", true).bytes();
    // "HelpTag " is 8 bytes and "Index " is 6, so both slices are 00000000 followed by "Visible "
    // and 01; the reader can only tell the value kinds apart by the type its lookup gives each
    // name.
    EXPECT_EQ(asString.sliced(8), asInt.sliced(6)); // same value bytes, same next item

    const auto s = readExact(asString);
    const auto i = readExact(asInt);
    ASSERT_EQ(s.size(), 2u);
    ASSERT_EQ(i.size(), 2u);
    EXPECT_EQ(std::get<QString>(s[0].value), QString());
    EXPECT_EQ(std::get<std::int32_t>(i[0].value), 0);
    EXPECT_TRUE(std::get<bool>(s[1].value));
    EXPECT_TRUE(std::get<bool>(i[1].value));
}

// Two entries with the same name in different case are both kept as separate items, each with the
// spelling found in the list.
TEST(PropertyListReader, MatchesNamesWithoutRegardToCaseAndKeepsTheListsSpelling) {
    const QByteArray list = PropertyListWriter()
                                .boolean("Multiline", true)
                                .boolean("MULTILINE", false)
                                .int32("MacProcID", 0)
                                .bytes();
    const auto items = readExact(list);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].name, "Multiline");
    EXPECT_EQ(items[1].name, "MULTILINE");
    EXPECT_EQ(items[2].name, "MacProcID");
    EXPECT_EQ(std::get<std::int32_t>(items[2].value), 0);
}

TEST(PropertyListReader, ReadsAnEmptyListAsNoItems) {
    EXPECT_TRUE(readExact(QByteArray()).empty());
}

TEST(PropertyListReader, ListEndingWithInt32ZeroNeedsNoTerminator) {
    const QByteArray list =
        PropertyListWriter().boolean("Visible", true).int32("MacProcID", 0).bytes();
    // The list ends in four zero bytes; the reader must treat them as Index's value, not as an end
    // marker, and needs none after them.
    ASSERT_EQ(list.right(4), hex("00000000"));
    const auto items = readExact(list);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].name, "MacProcID");
}

// ---- malformed lists --------------------------------------------------------

TEST(PropertyListReader, RejectsAnUnknownNameNamingItAndItsOffset) {
    // "Visible " and its one value byte take 9 bytes, so the unknown name starts at offset 9,
    // which the message must report.
    const QByteArray list =
        PropertyListWriter().boolean("Visible", true).bytes() + "Bogus " + hex("01");
    const std::string message = failureOf(list);
    EXPECT_NE(message.find("Bogus"), std::string::npos) << message;
    EXPECT_NE(message.find("offset 9"), std::string::npos) << message;
}

TEST(PropertyListReader, RejectsANameWithNoSpaceAfterIt) {
    const std::string message =
        failureOf(PropertyListWriter().int32("Left", 3).bytes() + "Visible");
    EXPECT_NE(message.find("no space"), std::string::npos) << message;
    EXPECT_NE(message.find("offset 9"), std::string::npos) << message;
}

TEST(PropertyListReader, RejectsAnEmptyName) {
    // A leading space means a name of zero bytes.
    EXPECT_THROW(readExact(QByteArray(" ") + hex("01")), PropertyListException);
}

TEST(PropertyListReader, RejectsAnyNameWhenTheLookupIsMissing) {
    const QByteArray list = PropertyListWriter().boolean("Visible", true).bytes();
    // With a default-constructed lookup, even a list the other tests read must be refused with
    // PropertyListException.
    EXPECT_THROW(readPropertyList(list, platform::PropertyTypeLookup()), PropertyListException);
}

TEST(PropertyListReader, RejectsBooleanBytesOtherThanZeroAndOne) {
    // Only 00 and 01 are booleans; each other byte must fail with a message naming the property.
    for (const char* byte : {"02", "FF", "80"}) {
        const std::string message = failureOf(QByteArray("Visible ") + hex(byte));
        EXPECT_NE(message.find("Visible"), std::string::npos) << byte << ": " << message;
    }
}

TEST(PropertyListReader, RejectsStringLengthsBeyondTheListWithoutOverflow) {
    // Each length is larger than what remains; the largest would wrap a
    // 32-bit position and a careless "pos + n > size" test.
    for (const char* length : {"00000003", "7FFFFFFF", "80000000", "FFFFFFFC", "FFFFFFFF"}) {
        // "Text " takes 5 bytes, so the length field starts at offset 5 and only 2 bytes follow
        // it; every length here asks for more.
        const QByteArray list = QByteArray("Text ") + hex(length) + "ab";
        const std::string message = failureOf(list);
        EXPECT_NE(message.find("Text"), std::string::npos) << length << ": " << message;
        EXPECT_NE(message.find("offset 5"), std::string::npos) << length << ": " << message;
    }
}

// Every cut of a valid list either falls between items, and then reads as the
// items before it, or falls inside an item and fails naming a property.
TEST(PropertyListReader, EveryTruncationEitherEndsBetweenItemsOrFails) {
    // boundaries holds 0 and the list size after each item: 19 after Name (5 + 4 + 10), 29 after
    // Index, 42 after TextColor, 64 after Text (13 string bytes), 76 after HelpTag and 85 after
    // Visible.
    PropertyListWriter writer;
    std::vector<qsizetype> boundaries{0};
    auto mark = [&] { boundaries.push_back(writer.bytes().size()); };
    writer.string("Name", "ImageWell5");
    mark();
    writer.int32("Index", std::numeric_limits<std::int32_t>::min());
    mark();
    writer.color("TextColor", QColor(255, 255, 255));
    mark();
    writer.string("Text", QString::fromUtf8("体力値：\r"));
    mark();
    writer.string("HelpTag", QString());
    mark();
    writer.boolean("Visible", true);
    mark();
    const QByteArray full = writer.bytes();
    // Six items, one fewer than the seven boundary entries.
    ASSERT_EQ(readExact(full).size(), boundaries.size() - 1);

    for (qsizetype cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const QByteArray prefix = full.left(cut);
        const auto boundary = std::find(boundaries.begin(), boundaries.end(), cut);
        if (boundary != boundaries.end()) {
            // The position of the boundary equals the number of whole items before the cut, e.g. a
            // cut at 29 reads Name and Index.
            EXPECT_EQ(readExact(prefix).size(), std::size_t(boundary - boundaries.begin()));
        } else {
            EXPECT_THROW(readExact(prefix), PropertyListException);
        }
    }
}

TEST(PropertyListReader, TruncatedValueMessageNamesThePropertyAndOffset) {
    // The 9-byte item loses its last 2 bytes, leaving 2 of the 4 value bytes from offset 5.
    const QByteArray list = PropertyListWriter().int32("Left", 199).bytes().chopped(2);
    const std::string message = failureOf(list);
    EXPECT_NE(message.find("Left"), std::string::npos) << message;
    EXPECT_NE(message.find("offset 5"), std::string::npos) << message;
}

// ---- writer -----------------------------------------------------------------

TEST(PropertyListWriter, RefusesNamesThatCouldNotBeReadBack) {
    PropertyListWriter writer;
    // An empty name, and a name with a space that would read back as "Two", must both throw
    // without leaving any bytes in the writer.
    EXPECT_THROW(writer.int32("", 1), PropertyListException);
    EXPECT_THROW(writer.int32("Two words", 1), PropertyListException);
    EXPECT_TRUE(writer.bytes().isEmpty());
}

// Items follow each other with no separator or count: each is its name, one space and its value.
TEST(PropertyListWriter, WritesItemsBackToBackInCallOrder) {
    const QByteArray list =
        PropertyListWriter().string("Name", "A").int32("Left", 1).boolean("Visible", false).bytes();
    EXPECT_EQ(list, QByteArray("Name ") + hex("00000001") + "A" + "Left " + hex("00000001") +
                        "Visible " + hex("00"));
}
