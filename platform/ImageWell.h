#pragma once
// Shows a picture centred in the well: at its own size when it fits, else
// reduced smoothly to fit, its aspect kept.
#include "platform/Picture.h"
#include "platform/RectControl.h"
#include "platform/core/PropertyTable.h"

#include <QImage>
#include <QSize>
#include <QWidget>

namespace platform {

class ImageWell : public QWidget, public RectControl {
    Q_OBJECT
public:
    explicit ImageWell(QWidget* parent = nullptr);

    const PropertyTable& propertyTable() const override;

    // The picture shown, or an empty reference for none.
    PictureRef Image() const { return image_; }
    void SetImage(PictureRef picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The picture reduced to fit the well, made when first painted at a
    // size and kept until the well's size, scale or picture changes.
    const QImage& fitted(const QImage& image, QSize deviceSize, qreal ratio);

    PictureRef image_;
    QImage fitted_;
};

// The properties of an image well, declared once (platform/core/PropertyTable.h):
// its own, after those of every control (RectControl.h).
// clang-format off
inline constexpr auto kImageWellOwnProperties = ownProperties<ImageWell>(
    settable<&RectControl::SetTabStop>("TabStop"));
inline constexpr auto kImageWellProperties =
    ClassProperties<ImageWell>::declare(kImageWellOwnProperties, kCommonProperties);
// clang-format on

} // namespace platform
