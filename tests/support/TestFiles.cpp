#include "support/TestFiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <gtest/gtest.h>

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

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
    ADD_FAILURE() << "no frame header in the JPEG";
    return jpeg;
}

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
    int scans = 0;
    for (qsizetype at = jpeg.indexOf("\xFF\xDA"); at >= 0; at = jpeg.indexOf("\xFF\xDA", at + 2))
        ++scans;
    return scans;
}

QByteArray withScans(const QByteArray& progressive, int scans, int fillBytes) {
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

QByteArray withComment(const QByteArray& jpeg, const QByteArray& text) {
    const qsizetype length = text.size() + 2;
    QByteArray segment("\xFF\xFE");
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    return jpeg.left(2) + segment + text + jpeg.mid(2);
}
