#pragma once
// JPEG files with as many scans as a test asks for, made at test time from a
// progressive JPEG that Qt writes: the "scan bomb" that repeats one small
// scan until decoding takes minutes, and its harmless relatives.
// Header-only.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QSize>

namespace jpegscans {

// A progressive colour JPEG as Qt writes it (libjpeg's standard progression:
// ten scans), or nothing when it cannot be written.
inline QByteArray progressiveJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        return {};
    return bytes;
}

// The same for a picture of that size: detailed ones have different pixels
// in every row; flat ones are one colour, so that each scan takes only a few
// bytes.
enum class Content { Detailed, Flat };
inline QByteArray progressiveJpeg(QSize size, Content content = Content::Detailed) {
    QImage image(size, QImage::Format_RGB32);
    if (content == Content::Flat) {
        image.fill(qRgb(120, 130, 140));
    } else {
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, ((x ^ y) * 5) % 256));
    }
    return progressiveJpeg(image);
}

// The start-of-scan markers (FF DA) in a JPEG made here. A byte search is
// exact for these files: Qt writes no segment but JFIF, tables, frame and
// scans, none of whose contents holds the pair, and scan data never does
// (a data byte FF is always followed by 00).
inline int scanCount(const QByteArray& jpeg) {
    int scans = 0;
    for (qsizetype at = jpeg.indexOf("\xFF\xDA"); at >= 0; at = jpeg.indexOf("\xFF\xDA", at + 2))
        ++scans;
    return scans;
}

// The progressive JPEG with its last scan (header and data, up to the end
// marker) repeated until the file has `scans` scans in all, each repeat
// after `fillBytes` FF fill bytes. Every scan stays well formed: libjpeg
// warns that the repeats refine nothing new, and decodes each of them in a
// pass over the whole picture.
inline QByteArray withScans(const QByteArray& progressive, int scans, int fillBytes = 0) {
    const qsizetype end = progressive.size() - 2; // the EOI marker
    const qsizetype lastScan = progressive.lastIndexOf("\xFF\xDA");
    if (lastScan < 0 || !progressive.endsWith("\xFF\xD9"))
        return {};
    const QByteArray repeat =
        QByteArray(fillBytes, '\xFF') + progressive.mid(lastScan, end - lastScan);
    QByteArray bytes = progressive.left(end);
    for (int n = scanCount(progressive); n < scans; ++n)
        bytes += repeat;
    return bytes + "\xFF\xD9";
}

// The JPEG with a comment segment (FF FE) holding `text` right after its
// start marker.
inline QByteArray withComment(const QByteArray& jpeg, const QByteArray& text) {
    const qsizetype length = text.size() + 2;
    QByteArray segment("\xFF\xFE");
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    return jpeg.left(2) + segment + text + jpeg.mid(2);
}

} // namespace jpegscans
