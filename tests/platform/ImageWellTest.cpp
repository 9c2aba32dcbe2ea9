// ImageWell: shows its picture centred, reduced to fit when it is larger;
// nil clears it.
#include "TestWindow.h"

#include "platform/ImageWell.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One colour over the whole picture; RGB32 has no alpha, so every pixel is opaque.
PictureRef solidPicture(int width, int height, QColor color) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return std::make_shared<Picture>(image);
}

using ImageWellTest = WindowFixture<>;

TEST_F(ImageWellTest, PictureSetBeforeTheListStaysAndIsDrawnCentred) {
    // The image is set through a lookup by name before SetProperties, to check that applying the
    // control list keeps a picture set earlier.
    RectControl* control = window->New(ControlClass::ImageWell);
    window->AddControl("Well", control);
    const PictureRef picture = solidPicture(20, 10, Qt::red);
    RuntimeCheckCast<ImageWell>(window->ControlByName("Well"))->SetImage(picture);
    auto* well = RuntimeCheckCast<ImageWell>(window->ControlByName("Well"));
    SetProperties(*well, plainControlList("Well", 10, 10, 60, 40).bytes());

    EXPECT_EQ(well->Image(), picture);
    EXPECT_EQ(well->focusPolicy(), Qt::NoFocus);
    const QImage shown = well->grab().toImage();
    // A 20 x 10 picture centred in 60 x 40 covers columns 20 to 39 and rows 15 to 24, so (30, 20)
    // falls inside it and (5, 5) falls outside.
    EXPECT_EQ(QColor(shown.pixel(30, 20)), QColor(Qt::red));
    EXPECT_NE(QColor(shown.pixel(5, 5)), QColor(Qt::red));

    well->SetImage(nullptr);
    EXPECT_EQ(well->Image(), nullptr);
    EXPECT_NE(QColor(well->grab().toImage().pixel(30, 20)), QColor(Qt::red));
}

// Left half red, right half blue.
PictureRef halvesPicture(int width, int height) {
    // For an odd width the red half gets width / 2 columns, one fewer than the blue half.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    return std::make_shared<Picture>(image);
}

// The loose thresholds allow for colours blended by scaling; requiring alpha 255 rules out the
// well's background where nothing is drawn.
bool isRed(QRgb p) {
    return qAlpha(p) == 255 && qRed(p) > 200 && qBlue(p) < 60;
}
bool isBlue(QRgb p) {
    return qAlpha(p) == 255 && qBlue(p) > 200 && qRed(p) < 60;
}

// Where a picture of some size shows in a well of 60 x 40: at its own size
// when it fits, else reduced to fit with its aspect kept; centred.
struct FitCase {
    const char* label;
    QSize picture;
    QRect shown;
};

// Lets gtest print a case as its label in failure messages.
void PrintTo(const FitCase& c, std::ostream* os) {
    *os << c.label;
}

const FitCase kFitCases[] = {
    {"smaller", QSize(20, 10), QRect(20, 15, 20, 10)},
    {"exactly_the_well", QSize(60, 40), QRect(0, 0, 60, 40)},
    {"wider", QSize(400, 100), QRect(0, 12, 60, 15)},
    {"taller", QSize(100, 400), QRect(25, 0, 10, 40)},
    {"larger_same_aspect", QSize(1200, 800), QRect(0, 0, 60, 40)},
    {"wider_only", QSize(90, 30), QRect(0, 10, 60, 20)},
};

class ImageWellFit : public WindowFixture<>, public ::testing::WithParamInterface<FitCase> {};

TEST_P(ImageWellFit, ShowsThePictureWhereItFits) {
    const FitCase& c = GetParam();
    RectControl* control = window->New(ControlClass::ImageWell);
    window->AddControl("Well", control);
    auto* well = RuntimeCheckCast<ImageWell>(window->ControlByName("Well"));
    SetProperties(*well, plainControlList("Well", 10, 10, 60, 40).bytes());
    well->SetImage(halvesPicture(c.picture.width(), c.picture.height()));

    const QImage shown = well->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(60, 40));
    const QRect& r = c.shown;
    // Just inside each edge: red on the left half, blue on the right.
    for (int y : {r.top(), r.center().y(), r.bottom()}) {
        EXPECT_TRUE(isRed(shown.pixel(r.left(), y))) << y;
        // Two pixels left of the middle and one pixel right of it, to stay clear of the blended
        // seam where red meets blue.
        EXPECT_TRUE(isRed(shown.pixel(r.left() + r.width() / 2 - 2, y))) << y;
        EXPECT_TRUE(isBlue(shown.pixel(r.left() + r.width() / 2 + 1, y))) << y;
        EXPECT_TRUE(isBlue(shown.pixel(r.right(), y))) << y;
    }
    // Nothing of it outside.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            // Every pixel outside the expected rectangle must be neither red nor blue; the ASSERT
            // stops at the first failure instead of reporting thousands.
            if (!r.contains(x, y))
                ASSERT_FALSE(isRed(shown.pixel(x, y)) || isBlue(shown.pixel(x, y)))
                    << x << "," << y;
        }
    }
}

// Each instance is named by its case label.
INSTANTIATE_TEST_SUITE_P(Sizes, ImageWellFit, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ImageWellTest, AReducedPictureFitsTheWellAgainAfterTheWellChangesSize) {
    RectControl* control = window->New(ControlClass::ImageWell);
    window->AddControl("Well", control);
    auto* well = RuntimeCheckCast<ImageWell>(window->ControlByName("Well"));
    SetProperties(*well, plainControlList("Well", 10, 10, 60, 40).bytes());
    well->SetImage(halvesPicture(400, 100));
    // In the first size, 400 x 100 shows as 60 x 15 from row 12, so row 20 is red at the left
    // edge.
    ASSERT_TRUE(isRed(well->grab().toImage().pixel(1, 20)));

    well->resize(20, 40); // the picture now shows 20 x 5, from row 17
    const QImage narrow = well->grab().toImage();
    // Rows 15 and 23 were red before the resize; they must now be outside the 20 x 5 band, which
    // shows the fit was worked out again for the new size.
    EXPECT_TRUE(isRed(narrow.pixel(1, 19)));
    EXPECT_TRUE(isBlue(narrow.pixel(18, 19)));
    EXPECT_FALSE(isRed(narrow.pixel(1, 15)) || isBlue(narrow.pixel(1, 15)));
    EXPECT_FALSE(isRed(narrow.pixel(1, 23)) || isBlue(narrow.pixel(1, 23)));

    well->SetImage(halvesPicture(100, 400)); // 10 x 40 in the middle
    const QImage tall = well->grab().toImage();
    // 100 x 400 scaled by 0.1 gives 10 x 40 at columns 5 to 14, red on 5 to 9 and blue on 10 to
    // 14; column 2 lies outside it.
    EXPECT_TRUE(isRed(tall.pixel(5, 20)));
    EXPECT_TRUE(isBlue(tall.pixel(14, 20)));
    EXPECT_FALSE(isRed(tall.pixel(2, 20)) || isBlue(tall.pixel(2, 20)));
}

} // namespace
