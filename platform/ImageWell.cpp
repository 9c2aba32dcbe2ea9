/*
 * Paints the picture centred: drawn as is when it fits the well, otherwise through a cached
 * reduced copy. SetImage drops the cache so the next paint rebuilds it.
 */
#include "platform/ImageWell.h"

#include <QPainter>

namespace platform {

ImageWell::ImageWell(QWidget* parent) : QWidget(parent), RectControl(this) {}

const PropertyTable& ImageWell::propertyTable() const {
    static const PropertyTable table(kImageWellProperties);
    return table;
}

void ImageWell::SetImage(PictureRef picture) {
    image_ = std::move(picture);
    // fitted() compares only size and ratio, so without this a new picture of the same size would
    // show the old one.
    fitted_ = QImage();
    update();
}

const QImage& ImageWell::fitted(const QImage& image, QSize deviceSize, qreal ratio) {
    // For example, 4000x2000 into 200x300 device pixels gives 200x100. expandedTo keeps a very
    // thin picture from scaling to zero.
    const QSize target =
        image.size().scaled(deviceSize, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (fitted_.size() != target || fitted_.devicePixelRatio() != ratio) {
        fitted_ = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        fitted_.setDevicePixelRatio(ratio);
    }
    return fitted_;
}

void ImageWell::paintEvent(QPaintEvent*) {
    if (!image_ || image_->image().isNull())
        return;
    const QImage& picture = image_->image();
    QPainter painter(this);
    // The check uses logical pixels: a picture that fits is never scaled, even on a scaled screen.
    if (picture.width() <= width() && picture.height() <= height()) {
        const QPoint topLeft((width() - picture.width()) / 2, (height() - picture.height()) / 2);
        painter.drawImage(topLeft, picture);
        return;
    }
    // Reduced in device pixels, so that a scaled screen shows it sharp.
    const qreal ratio = devicePixelRatioF();
    const QImage& image = fitted(picture, (QSizeF(size()) * ratio).toSize(), ratio);
    // Converted back to logical pixels to centre and size the drawn rectangle.
    const QSize shown = (QSizeF(image.size()) / ratio).toSize();
    painter.drawImage(
        QRect(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown),
        image);
}

} // namespace platform
