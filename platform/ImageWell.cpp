#include "platform/ImageWell.h"

#include "platform/ClassProperties.h"

#include <QPainter>

namespace platform {

ImageWell::ImageWell(QWidget* parent) : QWidget(parent), RectControl(this) {}

const PropertyTable& ImageWell::propertyTable() const {
    static const PropertyTable table(kImageWellProperties);
    return table;
}

void ImageWell::SetImage(PictureRef picture) {
    image_ = std::move(picture);
    update();
}

void ImageWell::paintEvent(QPaintEvent*) {
    if (!image_ || image_->image().isNull())
        return;
    const QImage& image = image_->image();
    QPainter painter(this);
    const QPoint topLeft((width() - image.width()) / 2, (height() - image.height()) / 2);
    painter.drawImage(topLeft, image);
}

} // namespace platform
