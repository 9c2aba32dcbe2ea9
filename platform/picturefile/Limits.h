#pragma once
// Limits that keep a hostile picture file from costing unbounded time or
// memory. Each is checked on the file's bytes and header before its pixels
// are decoded (Decode.h).
#include <cstdint>

namespace platform::picturefile {

// The most a picture file may hold.
inline constexpr std::int64_t kMaxFileBytes = 32 * 1024 * 1024;

// The most pixels a picture may have either way, as its header claims.
inline constexpr int kMaxSide = 10000;

// A picture larger than this either way is kept reduced to fit a square of
// this side, so that a picture takes at most kMaxPictureSide² pixels of 4
// bytes.
inline constexpr int kMaxPictureSide = 1024;

// What reading one picture may take at its peak, counted from the header
// before any pixel is decoded, as Qt's decoders take it:
// - the file's bytes, held until the end;
// - a JPEG: libjpeg's output at the scale it decodes at (the next eighth
//   above the kept size; at most 1.6 times the kept pixels), 4 bytes a
//   pixel, 1 in grey (then copied to 4 before Qt reduces it); for a
//   progressive JPEG, or one whose components come in separate scans,
//   the coefficients libjpeg keeps for the whole picture: 2 bytes for
//   each of the 64 in every 8x8 block of every component, which is 6
//   bytes a pixel in full colour, 3 with the usual halved colour
//   resolution (4:2:0) and 2 in grey; Qt keeps the first APP1 segment
//   (at most 64 KiB, twice; every other APP1 and APP2 is left out);
// - any other format: the whole picture as Qt's decoder writes it: 4
//   bytes a pixel in colour, 8 for a 16-bit colour PNG, 2 for a 16-bit
//   grey one, 1 for grey, palette and 8-bit BMP pictures and any PGM, 1
//   bit in black and white; 8 for a GIF, whose decoder may keep a copy
//   of the first frame. Reduced, it is converted for Qt's smooth scaling
//   to 4 bytes a pixel (8 from 16 bits): in place where the pixel's size
//   stays, into a copy otherwise. An 8-bit colour PNG that is not
//   interlaced takes none of this;
// - the picture reduced and turned, 4 MiB each at most (the reduction of
//   a 16-bit PNG 8 MiB), and a few lines.
// The measured peak of the costliest file each rule admits stays under
// this (bench/README.md). What fits, in megapixels (within the 10000 a
// side): any baseline JPEG, any progressive one in 4:2:0 colour or grey
// (one in full colour meets the step limit below long before the 62 its
// memory would allow); any 8-bit colour PNG that is not interlaced, 98
// of one that is, 48 of a 16-bit colour PNG, 39 of 16-bit grey, 78 of
// an 8-bit grey or palette PNG or an 8-bit BMP, 95 of a black and white
// PNG, 92 of a PBM, 49 of a GIF. PGM, PPM and uncompressed BMP pictures
// meet the file limit first: PGM 33 (16-bit 16), PPM 11 (16-bit 5.5),
// 24-bit BMP 11.
inline constexpr std::int64_t kMaxDecodeBytes = std::int64_t{384} * 1024 * 1024;

// A JPEG is decoded scan by scan, and each scan passes over every 8x8
// block of the components it codes, however few bytes it takes: a file
// of a few kilobytes that repeats a scan can keep the decoder busy for
// seconds. Writers put about ten scans in a colour picture (libjpeg's
// standard progression: 10 for colour, 6 for grey), and mature decoders
// let their users refuse more than a few hundred. And each byte of a
// scan's data takes decoding, arithmetic-coded data about ten times as
// long as Huffman-coded. So a JPEG may have at most kMaxJpegScans scans,
// and at most kMaxJpegDecodeSteps steps of its decoder, counted from the
// scan headers and the length of each scan's data (JpegWalk.cpp says
// how; calibrated on noise at quality 100, the densest data there is, in
// both codings, grey and colour, baseline and progressive): under half
// a second on a 2.6 GHz core for the costliest file within the limits.
// What passes, in megapixels: with no more data than its blocks need,
// every baseline JPEG within the side limit, and with the standard
// progression a progressive one of 28 in full colour, 48 in 4:2:0 and
// 63 in grey; arithmetic-coded, 27 baseline and 9.6 progressive in
// 4:2:0 (full colour 13.7 and 5.5). An ordinary photo (4:2:0, half a
// byte a pixel): 36 baseline, 15 progressive, arithmetic-coded 4.7 and
// 3.6. The densest (noise at quality 100, full colour; grey in
// brackets): 5.0 baseline (13), 3.2 progressive (8.7), arithmetic-coded
// 0.89 (2.5) and 0.80 progressive (2.2).
inline constexpr int kMaxJpegScans = 256;
inline constexpr std::int64_t kMaxJpegDecodeSteps = std::int64_t{2} * 1024 * 1024 * 1024;

} // namespace platform::picturefile
