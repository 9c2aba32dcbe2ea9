#pragma once
// Files a test lays out for the code under test: whole files, JPEGs that lie
// about their size, and JPEGs with as many scans as a test asks for (the
// "scan bomb" that repeats one small scan until decoding takes minutes, and
// its harmless relatives).
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Writes `bytes` as the whole file at `path`; a failure fails the test.
void writeFile(const QString& path, const QByteArray& bytes);

// The JPEG with its frame header's width and height replaced; the rest (scan
// data, end marker) is left as it was.
QByteArray withClaimedSize(QByteArray jpeg, quint16 width, quint16 height);

// A progressive colour JPEG as Qt writes it (libjpeg's standard progression:
// ten scans), or nothing when it cannot be written.
QByteArray progressiveJpeg(const QImage& image);

// The same for a picture of that size: detailed ones have different pixels
// in every row; flat ones are one colour, so that each scan takes only a few
// bytes.
enum class JpegContent { Detailed, Flat };
QByteArray progressiveJpeg(QSize size, JpegContent content = JpegContent::Detailed);

// The start-of-scan markers (FF DA) in a JPEG made by the functions here.
int scanCount(const QByteArray& jpeg);

// The progressive JPEG with its last scan (header and data, up to the end
// marker) repeated until the file has `scans` scans in all, each repeat
// after `fillBytes` FF fill bytes. Every scan stays well formed: libjpeg
// warns that the repeats refine nothing new, and decodes each of them in a
// pass over the whole picture.
QByteArray withScans(const QByteArray& progressive, int scans, int fillBytes = 0);

// The JPEG with a comment segment (FF FE) holding `text` right after its
// start marker.
QByteArray withComment(const QByteArray& jpeg, const QByteArray& text);
