#pragma once
// Shows a picture at its own size, centred and clipped to the well.
#include "platform/Picture.h"
#include "platform/RectControl.h"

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
    PictureRef image_;
};

} // namespace platform
