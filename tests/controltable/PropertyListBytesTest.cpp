// The 101 property lists byte for byte against ExpectedPropertyLists.txt, a
// table of every list's items written apart from the control table and the
// class item tables. The test turns each item into bytes by the list format's
// rules itself, so a slip in one row of the program's tables (a Left, a help
// tag, a text) shows as that list and item.
#include "window/PropertyLists.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <cstdint>
#include <fstream>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kListCount = 101;
constexpr qsizetype kTotalBytes = 40992;

struct ExpectedItem {
    std::string name;
    qsizetype offset; // of the item's first byte in its list
};

struct ExpectedList {
    std::string name; // "mein" for the window's own list, else the control's
    int line;         // of its "list" line in the file
    QByteArray bytes;
    std::vector<ExpectedItem> items;
};

[[noreturn]] void fail(int line, const std::string& why) {
    throw std::runtime_error("ExpectedPropertyLists.txt line " + std::to_string(line) + ": " + why);
}

void appendBigEndian(QByteArray& out, std::uint32_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.append(static_cast<char>((value >> shift) & 0xFF));
}

QByteArray unquote(const std::string& quotedText, int line) {
    if (quotedText.size() < 2 || quotedText.front() != '"' || quotedText.back() != '"')
        fail(line, "a string value stands in quotes");
    QByteArray text;
    for (std::size_t i = 1; i + 1 < quotedText.size(); ++i) {
        char c = quotedText[i];
        if (c == '\\') {
            const char escaped = i + 2 < quotedText.size() ? quotedText[++i] : '\0';
            if (escaped == 'r')
                c = '\r';
            else if (escaped == '"' || escaped == '\\')
                c = escaped;
            else
                fail(line, "unknown escape in a string value");
        } else if (c == '"') {
            fail(line, "a quote inside a string value is written \\\"");
        }
        text.append(c);
    }
    return text;
}

// The value's bytes, by its type word.
QByteArray valueBytes(const std::string& type, const std::string& value, int line) {
    QByteArray out;
    std::size_t used = 0;
    if (type == "int32") {
        const long long number = std::stoll(value, &used);
        if (used != value.size() || number < std::numeric_limits<std::int32_t>::min() ||
            number > std::numeric_limits<std::int32_t>::max())
            fail(line, "not a 32-bit integer: " + value);
        // Two's complement: the cast to unsigned is defined for every value.
        appendBigEndian(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(number)), 4);
    } else if (type == "bool") {
        if (value != "0" && value != "1")
            fail(line, "a bool is 0 or 1");
        out.append(value == "1" ? '\1' : '\0');
    } else if (type == "color") {
        const unsigned long rgb = std::stoul(value, &used, 16);
        if (value.size() != 6 || used != 6)
            fail(line, "a color is six hex digits");
        appendBigEndian(out, static_cast<std::uint32_t>(rgb), 3);
    } else if (type == "string") {
        const QByteArray text = unquote(value, line);
        appendBigEndian(out, static_cast<std::uint32_t>(text.size()), 4);
        out.append(text);
    } else {
        fail(line, "unknown type " + type);
    }
    return out;
}

std::vector<ExpectedList> readExpectedLists() {
    std::ifstream file(EXPECTED_PROPERTY_LISTS, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot open " + std::string(EXPECTED_PROPERTY_LISTS));
    std::vector<ExpectedList> lists;
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (text.empty() || text.front() == '#')
            continue;
        if (text.rfind("list ", 0) == 0) {
            lists.push_back({text.substr(5), line, {}, {}});
            continue;
        }
        const std::size_t nameEnd = text.find(' ');
        const std::size_t typeEnd =
            nameEnd == std::string::npos ? nameEnd : text.find(' ', nameEnd + 1);
        if (typeEnd == std::string::npos)
            fail(line, "an item is: name, type, value");
        if (lists.empty())
            fail(line, "an item before the first list");
        ExpectedList& list = lists.back();
        const std::string name = text.substr(0, nameEnd);
        list.items.push_back({name, list.bytes.size()});
        list.bytes.append(QByteArray::fromStdString(name + ' '));
        try {
            list.bytes.append(valueBytes(text.substr(nameEnd + 1, typeEnd - nameEnd - 1),
                                         text.substr(typeEnd + 1), line));
        } catch (const std::logic_error&) { // from std::stoll and std::stoul
            fail(line, "no number: " + text);
        }
    }
    return lists;
}

const std::vector<ExpectedList>& expectedLists() {
    static const std::vector<ExpectedList> lists = readExpectedLists();
    return lists;
}

qsizetype totalSize(std::span<const QByteArray> lists) {
    qsizetype total = 0;
    for (const QByteArray& list : lists)
        total += list.size();
    return total;
}

// Empty when the list is as expected; else the list, the item in which the
// first difference lies, and that item's bytes as expected and as built.
std::string mismatch(const ExpectedList& expected, const QByteArray& built) {
    const QByteArray& want = expected.bytes;
    qsizetype at = 0;
    while (at < want.size() && at < built.size() && want[at] == built[at])
        ++at;
    if (at == want.size() && at == built.size())
        return {};
    std::string where = "list " + expected.name + " (line " + std::to_string(expected.line) +
                        "), " + std::to_string(built.size()) + " bytes built, " +
                        std::to_string(want.size()) + " expected";
    if (at == want.size())
        return where + ": more bytes after the last item, from " +
               built.mid(at, 16).toHex(' ').toStdString();
    std::size_t k = 0;
    while (k + 1 < expected.items.size() && expected.items[k + 1].offset <= at)
        ++k;
    const qsizetype start = expected.items[k].offset;
    const qsizetype end =
        k + 1 < expected.items.size() ? expected.items[k + 1].offset : want.size();
    return where + ": first difference at byte " + std::to_string(at) + ", in item " +
           expected.items[k].name + "\n  expected " +
           want.mid(start, end - start).toHex(' ').toStdString() + "\n  built    " +
           built.mid(start, end - start).toHex(' ').toStdString();
}

TEST(PropertyListBytes, TheExpectedTableHolds101ListsOf40992BytesInAll) {
    const auto& lists = expectedLists();
    ASSERT_EQ(lists.size(), kListCount);
    qsizetype total = 0;
    for (const ExpectedList& list : lists)
        total += list.bytes.size();
    EXPECT_EQ(total, kTotalBytes);
    EXPECT_EQ(lists.front().name, "mein");
    // A control's list opens with its own name.
    for (std::size_t i = 1; i < lists.size(); ++i) {
        QByteArray nameItem = "Name ";
        appendBigEndian(nameItem, static_cast<std::uint32_t>(lists[i].name.size()), 4);
        nameItem.append(QByteArray::fromStdString(lists[i].name));
        EXPECT_TRUE(lists[i].bytes.startsWith(nameItem)) << "list " << lists[i].name;
    }
}

TEST(PropertyListBytes, EveryListTheProgramBuildsIsTheExpectedOneByteForByte) {
    const auto& expected = expectedLists();
    const std::span<const QByteArray> built = window::propertyLists();
    ASSERT_EQ(built.size(), kListCount);
    EXPECT_EQ(totalSize(built), kTotalBytes);
    ASSERT_EQ(expected.size(), kListCount);
    for (std::size_t i = 0; i < kListCount; ++i) {
        const std::string difference = mismatch(expected[i], built[i]);
        EXPECT_TRUE(difference.empty()) << difference;
    }
}

// The report must lead to the faulty item, not only say that a list differs.
TEST(PropertyListBytes, AMismatchNamesTheListAndTheItemWhereItBegins) {
    const ExpectedList& imageWell5 = expectedLists().at(31);
    ASSERT_EQ(imageWell5.name, "ImageWell5");
    const QByteArray& right = imageWell5.bytes;

    QByteArray leftOff = right;
    leftOff[37] = char(0xC8); // the last byte of Left 199
    QByteArray helpTagged = right;
    helpTagged.insert(right.indexOf("HelpTag ") + 11, '\1'); // its length 0 becomes 1
    const struct {
        const char* name;
        QByteArray built;
        std::string report;
    } cases[] = {
        {"one byte off", leftOff,
         "in item Left\n"
         "  expected 4c 65 66 74 20 00 00 00 c7\n"
         "  built    4c 65 66 74 20 00 00 00 c8"},
        {"a longer string", helpTagged, "in item HelpTag"},
        {"cut short", right.left(right.size() - 1), "in item Enabled"},
        {"bytes after the end", right + "X", "more bytes after the last item, from 58"},
    };
    for (const auto& c : cases) {
        const std::string report = mismatch(imageWell5, c.built);
        EXPECT_NE(report.find("list ImageWell5"), std::string::npos) << c.name << ": " << report;
        EXPECT_NE(report.find(c.report), std::string::npos) << c.name << ": " << report;
    }
    EXPECT_EQ(mismatch(imageWell5, right), "");
}

} // namespace
