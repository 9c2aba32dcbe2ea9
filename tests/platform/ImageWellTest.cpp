// ImageWell: shows its picture centred; nil clears it.
#include "TestWindow.h"

#include "platform/ImageWell.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

PictureRef solidPicture(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return std::make_shared<Picture>(image);
}

using ImageWellTest = WindowFixture<>;

TEST_F(ImageWellTest, PictureSetBeforeTheListStaysAndIsDrawnCentred) {
    RectControl* control = window->New(ControlClass::ImageWell);
    window->AddControl("Well", control);
    const PictureRef picture = solidPicture(20, 10, Qt::red);
    RuntimeCheckCast<ImageWell>(window->ControlByName("Well"))->SetImage(picture);
    auto* well = RuntimeCheckCast<ImageWell>(window->ControlByName("Well"));
    SetProperties(*well, plainControlList("Well", 10, 10, 60, 40).bytes());

    EXPECT_EQ(well->Image(), picture);
    EXPECT_EQ(well->focusPolicy(), Qt::NoFocus);
    const QImage shown = well->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(30, 20)), QColor(Qt::red));
    EXPECT_NE(QColor(shown.pixel(5, 5)), QColor(Qt::red));

    well->SetImage(nullptr);
    EXPECT_EQ(well->Image(), nullptr);
    EXPECT_NE(QColor(well->grab().toImage().pixel(30, 20)), QColor(Qt::red));
}

} // namespace
