// Separator: a line along its longer side.
#include "TestWindow.h"

#include "platform/Separator.h"

#include <gtest/gtest.h>

using namespace platform;
using platformtest::controlList;

namespace {

TEST(SeparatorTest, LineRunsAlongTheLongerSide) {
    auto* window = new platformtest::TestWindow;
    auto* wide = platformtest::makeControl<Separator>(*window, ControlClass::Separator, "Wide",
                                                      controlList("Wide", 0, 0, 200, 4).bytes());
    auto* tall = platformtest::makeControl<Separator>(*window, ControlClass::Separator, "Tall",
                                                      controlList("Tall", 0, 0, 4, 200).bytes());
    window->show();
    EXPECT_EQ(wide->frameShape(), QFrame::HLine);
    EXPECT_EQ(tall->frameShape(), QFrame::VLine);
    EXPECT_EQ(tall->focusPolicy(), Qt::NoFocus);
    platformtest::deleteTopLevelWidgets();
}

} // namespace
