#pragma once
// A picture read from a file. Shared by reference: whoever shows it and
// whoever caches it hold the same object.
#include <QImage>
#include <memory>

namespace platform {

class Picture {
public:
    explicit Picture(QImage image) : image_(std::move(image)) {}
    const QImage& image() const { return image_; }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }

private:
    QImage image_;
};

// A reference to a picture; empty means no picture.
using PictureRef = std::shared_ptr<Picture>;

} // namespace platform
