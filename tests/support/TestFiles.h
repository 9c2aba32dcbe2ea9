#pragma once
// Files a test lays out for the code under test: whole files, JPEGs that lie
// about their size, and JPEGs with as many scans as a test asks for (the
// "scan bomb" that repeats one small scan until decoding takes minutes, and
// its harmless relatives).
#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include <vector>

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

// The JPEG with an EXIF segment (APP1) right after its start marker whose
// only tag is the orientation (1 to 8; 6 turns the picture a quarter
// clockwise to show it, 8 a quarter counter-clockwise).
QByteArray withExifOrientation(const QByteArray& jpeg, int orientation);

// The JPEG with `count` comment segments of `bytes` bytes each (at most
// 65533), every one a different text, right after its start marker.
QByteArray withComments(const QByteArray& jpeg, int count, int bytes);

// The same with segments of another marker (0xE1 for APP1, 0xE2 for APP2).
QByteArray withSegments(const QByteArray& jpeg, unsigned char marker, int count, int bytes);

// The picture as a GIF (Qt reads GIF but does not write it): 256 colours
// of 6x6x6 levels and greys, its codes written without compression.
QByteArray gifOf(const QImage& image);

// JPEGs built marker by marker, for layouts that no encoder writes on
// request: every component at full resolution (4:4:4), every coefficient
// zero. A Huffman-coded scan holds the fewest bits its blocks can take (a
// bit a block in DC scans, two in sequential ones, end-of-block runs in AC
// scans); an arithmetic-coded scan holds no data at all, which the decoder
// reads as zeros and decodes all the same.
struct JpegScanLayout {
    std::vector<int> components; // 1-based, in frame order
    int ss, se, ah, al;          // spectral band and successive approximation
};
enum class JpegCoding { Huffman, Arithmetic };
struct JpegLayout {
    QSize size;
    int components = 3;
    JpegCoding coding = JpegCoding::Huffman;
    bool progressive = true;
    std::vector<JpegScanLayout> scans;
};
QByteArray builtJpeg(const JpegLayout& layout);

// libjpeg's standard progression for three components (10 scans), as
// jpeg_simple_progression writes it.
std::vector<JpegScanLayout> standardProgression();

// A progressive arithmetic-coded colour JPEG of `scans` scans: a DC scan,
// an AC scan for each component, and then refinement scans of the whole AC
// band taking the components in turn, all without data.
QByteArray arithmeticRefinementBomb(QSize size, int scans);

// Pictures of one flat colour in the layouts a picture file can take, at
// any size: most of their bytes compress away, so that a file of a few
// hundred kilobytes makes the decoder build a picture of hundreds of
// megabytes. Built in pieces, never holding the picture whole.
struct PngLayout {
    QSize size;
    int bitDepth = 8;   // 1, 2, 4, 8 or 16
    int colourType = 6; // 0 grey, 2 colour, 3 palette, 4 grey and alpha, 6 colour and alpha
    bool interlaced = false;
};
QByteArray flatPng(const PngLayout& layout);

// The PNG with `count` compressed text chunks (zTXt) after its header, each
// of which inflates to `textBytes` bytes.
QByteArray withCompressedTexts(const QByteArray& png, int count, int textBytes);

// An icon file (ICO) whose one icon is the PNG, as icon files store icons
// of 256 and larger.
QByteArray icoHolding(const QByteArray& png, QSize size);

// A BMP of 8-bit palette indices, run-length coded (RLE8).
QByteArray flatRle8Bmp(QSize size);

// A GIF whose codes take the longest runs LZW allows.
QByteArray flatGif(QSize size);

// A binary PBM (P4), PGM (P5) or PPM (P6) of that largest sample value
// (over 255: two bytes a sample).
QByteArray flatPnm(char type, QSize size, int maxValue = 255);

// A JPEG of noise (every sample random, from a fixed seed) written by Qt at
// quality 100: a picture of the densest detail, as much data as a picture
// of its size can hold.
QByteArray noiseJpeg(QSize size, bool grey, bool progressive);

// The JPEG rewritten by jpegtran (libjpeg-turbo's, package
// libjpeg-turbo-progs) with these arguments ("-arithmetic"): the same
// coefficients, coded otherwise. Empty when jpegtran fails.
QByteArray jpegtran(const QByteArray& jpeg, const QStringList& arguments);
