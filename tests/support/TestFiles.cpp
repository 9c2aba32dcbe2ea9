/*
 * Builds picture files byte by byte for tests: JPEG, PNG, GIF, BMP, ICO and PNM files are written
 * marker by marker or chunk by chunk, and a few JPEGs come from Qt's writer or from a jpegtran
 * process. Small local helpers are shared by the public builders: segment and insertion helpers
 * for JPEG, a bit writer for Huffman scan data, CRC and deflate helpers for PNG chunks, and
 * little-endian writers for ICO, BMP and GIF headers. Functions that take a file return a new
 * array and leave their argument as it was. Failures are reported through gtest macros, which
 * record them against the test that is running.
 */
#include "support/TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QProcess>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

// The 16-bit big-endian length counts its own two bytes but not FF and the marker, so a 10-byte
// body is written as FF, marker, 00 0C, body; a body must stay within 65533 bytes to fit.
void appendSegment(QByteArray& out, unsigned char marker, const QByteArray& body) {
    const qsizetype length = body.size() + 2;
    out += '\xFF';
    out += static_cast<char>(marker);
    out += static_cast<char>(length >> 8);
    out += static_cast<char>(length & 0xFF);
    out += body;
}

// Segments go right after the two bytes of the SOI marker (FF D8), ahead of every table, frame and
// scan segment already in the file.
QByteArray afterStart(const QByteArray& jpeg, const QByteArray& segments) {
    return jpeg.left(2) + segments + jpeg.mid(2);
}

} // namespace

// ASSERT_* in a void helper returns from this function only: the test is marked failed, but the
// caller goes on unless it checks for a fatal failure.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

// Only the first start-of-frame marker with code C0, C1 or C2 (the Huffman frames) is patched; i +
// 8 < size keeps the width bytes inside the array. Width 40000 is written as 9C 40.
QByteArray withClaimedSize(QByteArray jpeg, quint16 width, quint16 height) {
    for (qsizetype i = 2; i + 8 < jpeg.size(); ++i) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (static_cast<unsigned char>(jpeg[i]) == 0xFF && marker >= 0xC0 && marker <= 0xC2) {
            // FF Cn, length (2), precision (1), height (2), width (2).
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            return jpeg;
        }
    }
    // A non-fatal failure: the test goes on with the JPEG unchanged.
    ADD_FAILURE() << "no frame header in the JPEG";
    return jpeg;
}

// Qt's JPEG writer writes into `bytes` through a QBuffer; if writing fails, the result is an empty
// array rather than a partial file.
QByteArray progressiveJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        return {};
    return bytes;
}

// Detailed pixels vary with x in red, with y in green, and with x XOR y in blue: pixel (3, 5) is
// red 21, green 55, blue 30, since 3 XOR 5 is 6.
QByteArray progressiveJpeg(QSize size, JpegContent content) {
    QImage image(size, QImage::Format_RGB32);
    if (content == JpegContent::Flat) {
        image.fill(qRgb(120, 130, 140));
    } else {
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, ((x ^ y) * 5) % 256));
    }
    return progressiveJpeg(image);
}

// A byte search is exact for these files: Qt writes no segment but JFIF,
// tables, frame and scans, none of whose contents holds the pair, and scan
// data never does (a data byte FF is always followed by 00).
int scanCount(const QByteArray& jpeg) {
    // The search resumes two bytes past each marker found, so each FF DA pair is counted once.
    int scans = 0;
    for (qsizetype at = jpeg.indexOf("\xFF\xDA"); at >= 0; at = jpeg.indexOf("\xFF\xDA", at + 2))
        ++scans;
    return scans;
}

// `end` is where the EOI marker starts and `lastScan` where the last FF DA starts. The repeated
// span is that scan's header and data with `fillBytes` FF bytes in front, which JPEG allows before
// a marker. A 10-scan file asked for 1000 scans gets 990 repeats; asking for fewer scans than the
// file holds adds nothing. Without an SOS marker or a closing EOI the result is empty.
QByteArray withScans(const QByteArray& progressive, int scans, int fillBytes) {
    const qsizetype end = progressive.size() - 2; // the EOI marker
    const qsizetype lastScan = progressive.lastIndexOf("\xFF\xDA");
    if (lastScan < 0 || !progressive.endsWith("\xFF\xD9"))
        return {};
    const QByteArray repeat =
        QByteArray(fillBytes, '\xFF') + progressive.mid(lastScan, end - lastScan);
    // EOI is dropped here and written again after the repeats, so the file still ends with FF D9.
    QByteArray bytes = progressive.left(end);
    for (int n = scanCount(progressive); n < scans; ++n)
        bytes += repeat;
    return bytes + "\xFF\xD9";
}

QByteArray withComment(const QByteArray& jpeg, const QByteArray& text) {
    QByteArray segment;
    appendSegment(segment, 0xFE, text);
    return afterStart(jpeg, segment);
}

// The segment body is 32 bytes: the 14-byte Exif and TIFF header pointing to a directory at offset
// 8, the 10-byte head of the one entry, its 4 value bytes and a 4-byte next-directory offset; the
// segment length is therefore 34.
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation) {
    // "Exif", then a little-endian TIFF header and one directory of one
    // entry: tag 0x0112 (orientation), type SHORT, count 1, the value.
    QByteArray body("Exif\0\0II*\0\x08\0\0\0", 14);
    body += QByteArray("\x01\x00\x12\x01\x03\x00\x01\x00\x00\x00", 10);
    // A SHORT value sits in the first two of its four value bytes, little-endian, so only the low
    // byte of `orientation` is written, which covers 1 to 8.
    body += static_cast<char>(orientation);
    body += QByteArray(3, '\0');
    body += QByteArray(4, '\0'); // no next directory
    QByteArray segment;
    appendSegment(segment, 0xE1, body);
    return afterStart(jpeg, segment);
}

QByteArray withComments(const QByteArray& jpeg, int count, int bytes) {
    return withSegments(jpeg, 0xFE, count, bytes);
}

// Each body is "i: " followed by the letter 'a' + i % 26, up to `bytes` in all; for i = 12 and
// bytes = 10 that is "12: " and six 'm'. The reservation allows four header bytes (FF, marker and
// the length) per segment.
QByteArray withSegments(const QByteArray& jpeg, unsigned char marker, int count, int bytes) {
    QByteArray segments;
    segments.reserve(qsizetype{count} * (bytes + 4));
    for (int i = 0; i < count; ++i) {
        QByteArray text = QByteArray::number(i) + ": ";
        text += QByteArray(bytes - text.size(), static_cast<char>('a' + i % 26));
        appendSegment(segments, marker, text);
    }
    return afterStart(jpeg, segments);
}

QByteArray gifOf(const QImage& source) {
    // Converting to RGB32 first lets every pixel be read as a QRgb regardless of the source
    // format.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QByteArray gif("GIF89a");
    auto put16 = [&gif](int v) {
        gif += static_cast<char>(v & 0xFF);
        gif += static_cast<char>(v >> 8);
    };
    put16(image.width());
    put16(image.height());
    // F7 sets the global-table flag, colour resolution 7 and table size 7, giving 2^(7+1) = 256
    // entries; the next two bytes are the background index and aspect ratio.
    gif += '\xF7'; // global colour table of 256 entries
    gif += '\0';
    gif += '\0';
    for (int i = 0; i < 256; ++i) { // a 6x6x6 colour cube, then greys
        // Entry i has red i/36, green (i/6)%6 and blue i%6 in steps of 51: entry 100 is 102, 204,
        // 204. Entries 216 to 255 are 40 greys from 0 to 255.
        if (i < 216) {
            gif += static_cast<char>(i / 36 * 51);
            gif += static_cast<char>(i / 6 % 6 * 51);
            gif += static_cast<char>(i % 6 * 51);
        } else {
            const char grey = static_cast<char>((i - 216) * 255 / 39);
            gif += QByteArray(3, grey);
        }
    }
    gif += ',';
    put16(0);
    put16(0);
    put16(image.width());
    put16(image.height());
    gif += '\0';   // no local table, not interlaced
    // With a minimum code size of 8, code 256 is clear, 257 is end, and the decoder's first new
    // entry is 258.
    gif += '\x08'; // minimum code size

    // Nine-bit codes, a clear code before the table would grow past them.
    QByteArray codes;
    std::uint32_t bits = 0;
    int count = 0;
    // Codes are packed least significant bit first, as GIF requires; `count` is the number of
    // pending bits in `bits`. Clear (256) leaves byte 00 written and one bit pending.
    auto code = [&](int c) {
        bits |= static_cast<std::uint32_t>(c) << count;
        count += 9;
        while (count >= 8) {
            codes += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    constexpr int kClear = 256, kEnd = 257;
    int sinceClear = 0;
    code(kClear);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Every code after the first one following a clear makes the decoder add an entry.
            // After 254 pixel codes its next entry is 511; one more would make it 512 and switch
            // the decoder to 10-bit codes, so a clear comes first.
            if (sinceClear == 254) {
                code(kClear);
                sinceClear = 0;
            }
            const QRgb p = image.pixel(x, y);
            // Each channel is rounded to the nearest of six levels, so the index always falls in
            // the colour cube and never in the greys: red 130 gives (155)/51 = 3, the level 153.
            // Every pixel is sent as its own literal code.
            const int index =
                (qRed(p) + 25) / 51 * 36 + (qGreen(p) + 25) / 51 * 6 + (qBlue(p) + 25) / 51;
            code(index);
            ++sinceClear;
        }
    }
    code(kEnd);
    // Any pending bits still form a last, partly filled byte.
    if (count > 0)
        codes += static_cast<char>(bits & 0xFF);
    // The data goes out in sub-blocks of at most 255 bytes, each after its length byte; a
    // zero-length block ends the data and ';' ends the file.
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += '\0';
    gif += ';';
    return gif;
}

namespace {

// Bits written most significant first, a data byte FF followed by 00.
class BitWriter {
public:
    // Bits go most significant first; each full byte goes through flush, which writes a 00 after
    // any FF so that scan data never looks like a marker.
    void put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            byte_ = static_cast<unsigned char>((byte_ << 1) | ((value >> i) & 1));
            if (++filled_ == 8)
                flush();
        }
    }
    // Zero bits in bulk.
    void zeros(std::int64_t bits) {
        // Single bits are added until the current byte is aligned; whole zero bytes are then
        // appended directly, as they never need stuffing. With 3 bits pending and 20 to add: 5
        // single bits, one zero byte, then 7 bits.
        while (filled_ != 0 && bits > 0) {
            put(0, 1);
            --bits;
        }
        out_ += QByteArray(static_cast<qsizetype>(bits / 8), '\0');
        put(0, static_cast<int>(bits % 8));
    }
    QByteArray finish() {
        // Pads the last byte with one bits, as JPEG asks before a marker: with 5 bits filled,
        // three ones are added. If the padded byte is FF, flush stuffs a 00 after it.
        if (filled_ != 0)
            put((1u << (8 - filled_)) - 1, 8 - filled_); // padded with ones
        return out_;
    }

private:
    void flush() {
        out_ += static_cast<char>(byte_);
        if (byte_ == 0xFF)
            out_ += '\0';
        byte_ = 0;
        filled_ = 0;
    }
    QByteArray out_;
    unsigned char byte_ = 0;
    int filled_ = 0;
};

// End-of-block runs covering `blocks` blocks, with the AC table whose
// symbols 0x00, 0x10 .. 0xE0 (runs of 2^r and more) have the 4-bit codes r.
void endOfBlockRuns(BitWriter& bits, std::int64_t blocks) {
    // Each run is capped at 32767, the longest that r = 14 can code, and r is the floor of
    // log2(run). A run of 100 stops at r = 6 (2 << 6 is 128), writes 6 in four bits and then 100 -
    // 64 = 36 in six bits. A run of 1 writes only the code 0000.
    while (blocks > 0) {
        const int run = static_cast<int>(std::min<std::int64_t>(blocks, 32767));
        int r = 0;
        while ((2 << r) <= run)
            ++r;
        bits.put(static_cast<std::uint32_t>(r), 4);
        bits.put(static_cast<std::uint32_t>(run - (1 << r)), r);
        blocks -= run;
    }
}

QByteArray huffmanTable(int tableClass, int id, const std::vector<int>& codeLengths,
                        const QByteArray& symbols) {
    QByteArray body;
    // A DHT body: table class and id in one byte, then the number of codes of each length from 1
    // to 16, then the symbols in code order. Fifteen lengths of 4 give the codes 0000 to 1110 in
    // order, so symbol r << 4 gets code r.
    body += static_cast<char>((tableClass << 4) | id);
    for (int length = 1; length <= 16; ++length)
        body += static_cast<char>(std::count(codeLengths.begin(), codeLengths.end(), length));
    return body + symbols;
}

} // namespace

QByteArray builtJpeg(const JpegLayout& layout) {
    const bool arithmetic = layout.coding == JpegCoding::Arithmetic;
    QByteArray jpeg("\xFF\xD8");
    // One 8-bit quantization table, id 0, with all 64 values set to 1.
    appendSegment(jpeg, 0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01'));

    QByteArray frame;
    frame += '\x08';
    frame += static_cast<char>(layout.size.height() >> 8);
    frame += static_cast<char>(layout.size.height() & 0xFF);
    frame += static_cast<char>(layout.size.width() >> 8);
    frame += static_cast<char>(layout.size.width() & 0xFF);
    frame += static_cast<char>(layout.components);
    // Every component uses sampling 1x1 (0x11) and quantization table 0, so each component has as
    // many blocks as the picture has 8x8 tiles.
    for (int c = 1; c <= layout.components; ++c) {
        frame += static_cast<char>(c);
        frame += '\x11';
        frame += '\0';
    }
    // C0 is sequential Huffman, C2 progressive Huffman, C9 sequential arithmetic and CA
    // progressive arithmetic; arithmetic files carry no DHT segments.
    const unsigned char sof =
        arithmetic ? (layout.progressive ? 0xCA : 0xC9) : (layout.progressive ? 0xC2 : 0xC0);
    appendSegment(jpeg, sof, frame);

    if (!arithmetic) {
        // DC table 0: category 0 is "0". AC table 0: end of block is "0".
        // AC table 1: end-of-block runs, see endOfBlockRuns.
        appendSegment(jpeg, 0xC4, huffmanTable(0, 0, {1}, QByteArray(1, '\0')));
        appendSegment(jpeg, 0xC4, huffmanTable(1, 0, {1}, QByteArray(1, '\0')));
        QByteArray runs;
        for (int r = 0; r <= 14; ++r)
            runs += static_cast<char>(r << 4);
        appendSegment(jpeg, 0xC4, huffmanTable(1, 1, std::vector<int>(15, 4), runs));
    }

    // Blocks are rounded up on both axes: a 100x50 picture has 13 * 7 = 91 per component. With 1x1
    // sampling, an interleaved scan codes one block of each of its components per MCU, hence the
    // multiplication by the component count below.
    const std::int64_t blocksPerComponent =
        std::int64_t{(layout.size.width() + 7) / 8} * ((layout.size.height() + 7) / 8);
    for (const JpegScanLayout& scan : layout.scans) {
        QByteArray header;
        header += static_cast<char>(scan.components.size());
        for (int c : scan.components) {
            header += static_cast<char>(c);
            // Progressive scans use DC table 0 and AC table 1 (the run table); sequential scans
            // use DC table 0 and AC table 0.
            header += layout.progressive ? '\x01' : '\x00';
        }
        header += static_cast<char>(scan.ss);
        header += static_cast<char>(scan.se);
        header += static_cast<char>((scan.ah << 4) | scan.al);
        appendSegment(jpeg, 0xDA, header);
        // An arithmetic scan is its header alone; the next marker follows immediately.
        if (arithmetic)
            continue;
        const std::int64_t blocks = blocksPerComponent * std::ssize(scan.components);
        BitWriter bits;
        // Sequential: each block is DC category 0 ("0") and an immediate end of block ("0"). DC
        // scans take one bit per block, either the category-0 code or a refinement bit of 0. AC
        // scans, first or refinement, are only end-of-block runs, since no coefficient is ever
        // nonzero and so no correction bits are due.
        if (!layout.progressive)
            bits.zeros(2 * blocks);
        else if (scan.ss == 0)
            bits.zeros(blocks);
        else
            endOfBlockRuns(bits, blocks);
        jpeg += bits.finish();
    }
    return jpeg + "\xFF\xD9";
}

std::vector<JpegScanLayout> standardProgression() {
    // Each entry is components, ss, se, ah, al. The first six scans are first passes (DC, then Y,
    // Cr, Cb and Y again in bands); the last four refine DC, Cr, Cb and Y by their last bit.
    return {
        {{1, 2, 3}, 0, 0, 0, 1}, {{1}, 1, 5, 0, 2},  {{3}, 1, 63, 0, 1},      {{2}, 1, 63, 0, 1},
        {{1}, 6, 63, 0, 2},      {{1}, 1, 63, 2, 1}, {{1, 2, 3}, 0, 0, 1, 0}, {{3}, 1, 63, 1, 0},
        {{2}, 1, 63, 1, 0},      {{1}, 1, 63, 1, 0},
    };
}

QByteArray arithmeticRefinementBomb(QSize size, int scans) {
    JpegLayout layout{size, 3, JpegCoding::Arithmetic, true, {}};
    // A full-precision DC scan, then for each component a first AC scan with al = 1, then
    // refinement scans with ah = 1 and al = 0 for components 1, 2, 3, 1 and so on. Asking for 10
    // scans gives 4 + 6 refinements; asking for 4 or fewer still gives the first 4.
    layout.scans.push_back({{1, 2, 3}, 0, 0, 0, 0});
    for (int c = 1; c <= 3; ++c)
        layout.scans.push_back({{c}, 1, 63, 0, 1});
    for (int i = 0; std::ssize(layout.scans) < scans; ++i)
        layout.scans.push_back({{1 + i % 3}, 1, 63, 1, 0});
    return builtJpeg(layout);
}

namespace {

void put32(QByteArray& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// The CRC covers the four type bytes and the body but not the length, as PNG requires; `typeAt`
// marks where they start in `out`.
void appendChunk(QByteArray& out, const char* type, const QByteArray& body) {
    put32(out, static_cast<std::uint32_t>(body.size()));
    const qsizetype typeAt = out.size();
    out += QByteArray(type, 4);
    out += body;
    put32(out, static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(out.constData() + typeAt),
                         static_cast<uInt>(body.size() + 4))));
}

// Raw deflate blocks of `in` that end on a byte boundary with the history
// reset, so that they can follow any others.
QByteArray deflatedPiece(const QByteArray& in) {
    // Window bits of -15 give raw deflate with no zlib header or trailer. A full flush ends the
    // output byte-aligned and resets the history without setting the final-block bit, so pieces
    // can be joined in any order and number.
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound covers the data; the extra 64 bytes leave room for the flush's empty stored
    // block. The array is then trimmed to what deflate wrote.
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(in.size()))) +
                       64,
                   Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
    stream.avail_in = static_cast<uInt>(in.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FULL_FLUSH), Z_OK);
    out.resize(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

// A zlib stream of `count` copies of `byte`: a megabyte of them deflated
// once and its blocks repeated, which takes no time for any count.
QByteArray zlibOfRepeats(char byte, std::int64_t count) {
    constexpr qsizetype kPiece = 1 << 20;
    auto adlerOf = [](const QByteArray& bytes) {
        return adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.constData()),
                       static_cast<uInt>(bytes.size()));
    };
    const QByteArray piece(kPiece, byte);
    const QByteArray blocks = deflatedPiece(piece);
    const uLong pieceAdler = adlerOf(piece);
    QByteArray out("\x78\xDA"); // deflate, 32 KiB window, best compression
    uLong adler = adler32(0, nullptr, 0);
    // Each whole megabyte reuses the same blocks, and adler32_combine folds in their checksum
    // without touching the data: 2.5 MiB gives two copies of the blocks and one deflated half
    // megabyte.
    for (; count >= kPiece; count -= kPiece) {
        out += blocks;
        adler = adler32_combine(adler, pieceAdler, kPiece);
    }
    if (count > 0) {
        const QByteArray rest(static_cast<qsizetype>(count), byte);
        out += deflatedPiece(rest);
        adler = adler32_combine(adler, adlerOf(rest), static_cast<z_off_t>(count));
    }
    // 03 00 holds a final fixed-Huffman block with only its end code, closing the stream; the
    // Adler-32 of all the data follows big-endian. A count of 0 gives just the header, this block
    // and the checksum of nothing.
    out += QByteArray("\x03\x00", 2); // an empty last block
    put32(out, static_cast<std::uint32_t>(adler));
    return out;
}

// PNG colour types 2 (RGB), 4 (grey and alpha) and 6 (RGBA) have 3, 2 and 4 samples; grey (0) and
// palette (3) have one.
int samplesPerPixel(int colourType) {
    switch (colourType) {
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 1;
    }
}

} // namespace

QByteArray flatPng(const PngLayout& layout) {
    QByteArray png("\x89PNG\r\n\x1A\n");
    QByteArray header;
    put32(header, static_cast<std::uint32_t>(layout.size.width()));
    put32(header, static_cast<std::uint32_t>(layout.size.height()));
    // Compression 0 and filter method 0 are the only ones PNG defines; the last byte selects Adam7
    // interlacing.
    header += static_cast<char>(layout.bitDepth);
    header += static_cast<char>(layout.colourType);
    header += '\0';
    header += '\0';
    header += static_cast<char>(layout.interlaced ? 1 : 0);
    appendChunk(png, "IHDR", header);
    if (layout.colourType == 3)
        appendChunk(png, "PLTE", QByteArray("\x30\x60\x90", 3));

    // Each line is a filter byte and its samples, all zero; an interlaced
    // picture is seven smaller pictures one after the other.
    const std::int64_t bitsPerPixel =
        std::int64_t{layout.bitDepth} * samplesPerPixel(layout.colourType);
    // Each line is one filter byte (0, none) plus the samples rounded up to whole bytes: width 100
    // at 1 bit per pixel gives 1 + 13 = 14 bytes.
    auto lineBytes = [&](std::int64_t width) { return 1 + (width * bitsPerPixel + 7) / 8; };
    const std::int64_t w = layout.size.width(), h = layout.size.height();
    std::int64_t bytes = 0;
    if (!layout.interlaced) {
        bytes = lineBytes(w) * h;
    } else {
        constexpr int kPasses[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                       {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
        // Each Adam7 pass starts at (x0, y0) and steps by (dx, dy); its size is rounded up. A pass
        // with no columns or no rows contributes no lines at all, not even filter bytes; a 1x1
        // picture has only the first pass.
        for (const auto& [x0, y0, dx, dy] : kPasses) {
            const std::int64_t width = w > x0 ? (w - x0 + dx - 1) / dx : 0;
            const std::int64_t height = h > y0 ? (h - y0 + dy - 1) / dy : 0;
            if (width > 0 && height > 0)
                bytes += lineBytes(width) * height;
        }
    }
    appendChunk(png, "IDAT", zlibOfRepeats('\0', bytes));
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray withCompressedTexts(const QByteArray& png, int count, int textBytes) {
    const QByteArray text = zlibOfRepeats('a', textBytes);
    // The signature (8 bytes) plus the IHDR chunk (12 bytes of length, type and CRC around a
    // 13-byte body) end at 33, so the text chunks go right after IHDR.
    constexpr qsizetype kAfterHeader = 8 + 12 + 13;
    QByteArray chunks;
    for (int i = 0; i < count; ++i)
        appendChunk(chunks, "zTXt", "Comment" + QByteArray::number(i) + QByteArray(2, '\0') + text);
    return png.left(kAfterHeader) + chunks + png.mid(kAfterHeader);
}

namespace {

void putLittle(QByteArray& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray icoHolding(const QByteArray& png, QSize size) {
    QByteArray ico;
    putLittle(ico, 0, 2);
    putLittle(ico, 1, 2); // an icon
    putLittle(ico, 1, 2); // one of them
    // Width and height bytes of 0 mean 256; sizes above 256 are written as 0 too, leaving the
    // PNG's own header to give the real size.
    ico += static_cast<char>(size.width() >= 256 ? 0 : size.width());
    ico += static_cast<char>(size.height() >= 256 ? 0 : size.height());
    ico += '\0'; // no palette
    ico += '\0';
    putLittle(ico, 1, 2);  // planes
    putLittle(ico, 32, 2); // bits a pixel
    putLittle(ico, static_cast<std::uint32_t>(png.size()), 4);
    // The PNG starts after the 6-byte directory header and the one 16-byte entry.
    putLittle(ico, 6 + 16, 4);
    return ico + png;
}

QByteArray flatRle8Bmp(QSize size) {
    // Each line: runs of at most 255 pixels of index 0, then end of line.
    QByteArray line;
    // A width of 600 gives runs of 255, 255 and 90, each a count byte followed by index 0.
    for (int left = size.width(); left > 0; left -= 255) {
        line += static_cast<char>(std::min(left, 255));
        line += '\0';
    }
    line += QByteArray(2, '\0');
    // 00 00 ends each line and 00 01 ends the picture.
    const QByteArray data = line.repeated(size.height()) + QByteArray("\0\1", 2);
    constexpr int kHeaders = 14 + 40, kPalette = 256 * 4;
    QByteArray bmp("BM");
    // A 14-byte file header and a 40-byte info header, then 256 four-byte palette entries, then
    // the data, whose offset is 14 + 40 + 1024.
    putLittle(bmp, static_cast<std::uint32_t>(kHeaders + kPalette + data.size()), 4);
    putLittle(bmp, 0, 4);
    putLittle(bmp, kHeaders + kPalette, 4);
    putLittle(bmp, 40, 4);
    putLittle(bmp, static_cast<std::uint32_t>(size.width()), 4);
    // A positive height stores the lines bottom up.
    putLittle(bmp, static_cast<std::uint32_t>(size.height()), 4);
    putLittle(bmp, 1, 2);
    putLittle(bmp, 8, 2);
    putLittle(bmp, 1, 4); // RLE8
    putLittle(bmp, static_cast<std::uint32_t>(data.size()), 4);
    // Resolution in pixels per metre on each axis, then the number of palette colours used and 0
    // for important colours.
    putLittle(bmp, 2835, 4);
    putLittle(bmp, 2835, 4);
    putLittle(bmp, 256, 4);
    putLittle(bmp, 0, 4);
    for (int i = 0; i < 256; ++i)
        putLittle(bmp, static_cast<std::uint32_t>(i * 0x010101), 4);
    return bmp + data;
}

QByteArray flatGif(QSize size) {
    QByteArray gif("GIF89a");
    putLittle(gif, static_cast<std::uint32_t>(size.width()), 2);
    putLittle(gif, static_cast<std::uint32_t>(size.height()), 2);
    // F0 sets the global-table flag and colour resolution 7 with table size 0, giving 2^(0+1) = 2
    // entries.
    gif += '\xF0'; // a global table of 2 colours
    gif += '\0';
    gif += '\0';
    gif += QByteArray("\x30\x60\x90\xFF\xFF\xFF", 6);
    gif += ',';
    // Four zero bytes are the left and top positions of the picture.
    putLittle(gif, 0, 4);
    putLittle(gif, static_cast<std::uint32_t>(size.width()), 2);
    putLittle(gif, static_cast<std::uint32_t>(size.height()), 2);
    gif += '\0';
    gif += '\x02'; // minimum code size: 2 bits, clear 4, end 5

    // After a clear, the codes 0, 6, 7, 8 ... stand for runs of 1, 2, 3,
    // 4 ... pixels of colour 0, each code adding the next run to the table.
    QByteArray codes;
    std::uint32_t bits = 0;
    int count = 0;
    // Same least-significant-first packing as gifOf, but with a width that grows with the
    // decoder's table.
    auto code = [&](int c, int width) {
        bits |= static_cast<std::uint32_t>(c) << count;
        count += width;
        while (count >= 8) {
            codes += static_cast<char>(bits & 0xFF);
            bits >>= 8;
            count -= 8;
        }
    };
    constexpr int kClear = 4, kEnd = 5, kFirst = 6;
    std::int64_t left = std::int64_t{size.width()} * size.height();
    int width = 3;
    while (left > 0) {
        code(kClear, width);
        width = 3;
        int next = kFirst; // the code the decoder adds next
        std::int64_t run = 1;
        code(0, width);
        left -= 1;
        // Each code is the entry the decoder is about to add, which it can decode as the previous
        // run plus one pixel. The last code takes what is left, an existing entry or 0. For 10
        // pixels: clear, 0, 6 and 7 in three bits, then 8 (a run of 4) and end in four bits.
        while (left > 0 && next < 4095) {
            // The code for a run of n >= 2 is kFirst + n - 2; the next run's
            // code is the one the decoder is about to add, which it can.
            const std::int64_t take = std::min<std::int64_t>(run + 1, left);
            // The decoder widens its codes once its next entry reaches 2^width, so the code
            // written after that point must use the wider width.
            if (next >= (1 << width) && width < 12)
                ++width;
            code(take == 1 ? 0 : kFirst + static_cast<int>(take) - 2, width);
            ++next;
            run = take;
            left -= take;
        }
        // The last code may have filled the table to 2^width, so the clear or end that follows
        // must be wider.
        if (next >= (1 << width) && width < 12)
            ++width;
    }
    code(kEnd, width);
    if (count > 0)
        codes += static_cast<char>(bits & 0xFF);
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += static_cast<char>(block.size());
        gif += block;
    }
    gif += '\0';
    gif += ';';
    return gif;
}

QByteArray flatPnm(char type, QSize size, int maxValue) {
    QByteArray pnm = QByteArray("P") + type + "\n" + QByteArray::number(size.width()) + " " +
                     QByteArray::number(size.height()) + "\n";
    // P4 has no largest-value line: its samples are single bits.
    if (type != '4')
        pnm += QByteArray::number(maxValue) + "\n";
    const std::int64_t sampleBytes = maxValue > 255 ? 2 : 1;
    std::int64_t lineBytes = 0;
    switch (type) {
    case '4':
        // P4 packs eight pixels per byte with each row rounded up; zero bits are white in PBM. P5
        // has one sample per pixel, P6 three.
        lineBytes = (size.width() + 7) / 8;
        break;
    case '5':
        lineBytes = size.width() * sampleBytes;
        break;
    default:
        lineBytes = size.width() * 3 * sampleBytes;
        break;
    }
    return pnm + QByteArray(static_cast<qsizetype>(lineBytes * size.height()), '\0');
}

QByteArray noiseJpeg(QSize size, bool grey, bool progressive) {
    QImage image(size, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
    // A fixed seed makes every run produce the same file.
    std::mt19937 random(17);
    for (int y = 0; y < size.height(); ++y) {
        uchar* line = image.scanLine(y);
        // Four bytes of generator output at a time cover the whole line including padding; the
        // last copy is cut short when bytesPerLine is not a multiple of 4.
        for (qsizetype i = 0; i < image.bytesPerLine(); i += 4) {
            const std::uint32_t value = random();
            std::memcpy(line + i, &value,
                        static_cast<std::size_t>(std::min<qsizetype>(4, image.bytesPerLine() - i)));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

QByteArray jpegtran(const QByteArray& jpeg, const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("jpegtran"), arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << "jpegtran does not start (install libjpeg-turbo-progs)";
        return {};
    }
    process.write(jpeg);
    // Closing stdin gives jpegtran the end of its input, without which it would not finish.
    process.closeWriteChannel();
    QByteArray out;
    // Output is read as it arrives, waiting up to 30 s each time, so that a large result cannot
    // fill the pipe and stall the process; reading stops after a wait with nothing left to read.
    while (process.waitForReadyRead(30000) || process.bytesAvailable() > 0)
        out += process.readAllStandardOutput();
    process.waitForFinished(30000);
    out += process.readAllStandardOutput();
    // A crash or a non-zero exit fails the test without stopping it, with jpegtran's stderr in the
    // message, and returns an empty array.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "jpegtran failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return out;
}
