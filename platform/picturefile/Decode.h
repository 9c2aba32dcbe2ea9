#pragma once
// Reading a picture file's bytes as a picture, bounded by the limits in
// Limits.h. Widget-free: Qt Gui's image readers only.
#include <QByteArray>
#include <QImage>

namespace platform::picturefile {

// The file's bytes decoded as a picture, or a null image when they are not
// a readable picture: empty, more than kMaxFileBytes, of a format not named
// below, truncated, corrupt, or beyond the limits. The content decides the
// format: JPEG, PNG, GIF (its first frame), BMP, PBM/PGM/PPM or ICO (its
// first icon; one stored as a PNG is read as a PNG file is, under the same
// limits); XPM, XBM, SVG and the rest are refused. A JPEG's EXIF
// orientation is applied. The limits are checked on the file's bytes and
// header before its pixels are decoded.
//
// The picture holds pixels only: no text and no colour profile of the
// file's, which are left out before the decoder sees the file (a PNG keeps
// only the chunks that make its pixels). One larger than kMaxPictureSide
// either way is kept reduced to fit a square of that side, its aspect kept
// (a JPEG is decoded at the reduced size, an 8-bit colour PNG that is not
// interlaced is reduced line by line as it is read; any other is decoded
// whole, then reduced), so a picture takes at most kMaxPictureSide² pixels
// of 4 bytes.
//
// The bytes are taken, not copied, and let go of before the pixels are
// decoded where the decoder needs fewer of them.
QImage decode(QByteArray file);

} // namespace platform::picturefile
