#pragma once
// A JPEG's marker walk: where the file ends, what its scans will cost the
// decoder (kMaxJpegScans, kMaxJpegDecodeSteps), what the decoder will keep
// of it, and the bytes it needs, without what a picture does not keep.
#include <QByteArray>

#include <cstdint>
#include <optional>

namespace platform::picturefile {

// What the marker walk learns about a JPEG, and the bytes to decode.
struct JpegFacts {
    bool grey = false;                 // one component, which Qt decodes to 1 byte a pixel
    std::int64_t coefficientBytes = 0; // kept by the decoder for the whole picture
    QByteArray decodable;              // what Qt need not see left out, nothing after the end
};

// The facts of the JPEG `data` (whose signature has matched), or nothing
// when it is cut before its end marker, is malformed where libjpeg would
// fail, or goes beyond the scan or cost limits (the walk stops there).
std::optional<JpegFacts> walkJpeg(const QByteArray& data);

} // namespace platform::picturefile
