// Separator: its property list, and a line along its longer side that shows
// on a white window at any thickness.
#include "TestWindow.h"

#include "support/Pixels.h"

#include "platform/Separator.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace platform;

namespace {

QByteArray separatorList(const QString& name, int width, int height) {
    // The separator sits at (0, 120) with the given size, on page 0, with TabIndex 16.
    return plainControlList(name, 0, 120, width, height, 0, 16).bytes();
}

using SeparatorTest = WindowFixture<>;

// 200 by 4 is wider than tall and gets a horizontal line. 4 by 200 gets a vertical one.
TEST_F(SeparatorTest, FullListIsAppliedAndTheLineRunsAlongTheLongerSide) {
    auto* wide = makeControl<Separator>(*window, ControlClass::Separator, "Wide",
                                        separatorList("Wide", 200, 4));
    auto* tall = makeControl<Separator>(*window, ControlClass::Separator, "Tall",
                                        separatorList("Tall", 4, 200));
    window->show();
    EXPECT_EQ(wide->geometry(), QRect(0, 120, 200, 4));
    EXPECT_EQ(wide->TabIndex(), 16);
    EXPECT_EQ(wide->frameShape(), QFrame::HLine);
    EXPECT_EQ(tall->frameShape(), QFrame::VLine);
    // A line never takes the focus, whatever TabStop says.
    EXPECT_EQ(tall->focusPolicy(), Qt::NoFocus);
}

struct LineCase {
    int width;
    int height;
};

// Lets googletest print a case as, for example, "148x1".
void PrintTo(const LineCase& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}

class SeparatorLineTest : public WindowFixture<>, public ::testing::WithParamInterface<LineCase> {};

TEST_P(SeparatorLineTest, ShowsAVisibleLineOnAWhiteWindowWhateverItsThickness) {
    const LineCase size = GetParam();
    window->SetWidth(600);
    window->SetHeight(200);
    window->SetHasBackColor(true);
    window->SetBackColor(Qt::white);
    // The window is 600 by 200 with a white background, so any drawn line shows as pixels that are
    // not white.
    auto* line = makeControl<Separator>(*window, ControlClass::Separator, "Line",
                                        separatorList("Line", size.width, size.height));
    // Moved to (10, 10) from (0, 120), where a 148-pixel-tall case would reach 268 and run past
    // the 200-pixel window. At 10 it ends at 158. The 547-wide case ends at 557, inside the width
    // of 600.
    line->move(10, 10);
    window->show();
    const QImage image = window->grab().toImage();
    // The expected direction follows the longer side. A square such as 1 by 1 counts as
    // horizontal, since width >= height.
    EXPECT_TRUE(showsALine(image, line->geometry(), QColor(Qt::white).rgb(),
                           size.width >= size.height ? Qt::Horizontal : Qt::Vertical));
}

// Thicknesses from 1 to 23 in both directions, plus the smallest size, 1 by 1.
INSTANTIATE_TEST_SUITE_P(Thicknesses, SeparatorLineTest,
                         ::testing::Values(LineCase{148, 1}, LineCase{148, 2}, LineCase{148, 3},
                                           LineCase{547, 23}, LineCase{1, 148}, LineCase{2, 148},
                                           LineCase{23, 148}, LineCase{1, 1}));

} // namespace
