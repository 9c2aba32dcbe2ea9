// Separator: its property list, and a line along its longer side.
#include "TestWindow.h"

#include "platform/Separator.h"

#include <gtest/gtest.h>

using namespace platform;
using platformtest::plainControlList;

namespace {

QByteArray separatorList(const QString& name, int width, int height) {
    return plainControlList(name, 0, 120, width, height, 0, 16).bytes();
}

using SeparatorTest = platformtest::WindowFixture<>;

TEST_F(SeparatorTest, FullListIsAppliedAndTheLineRunsAlongTheLongerSide) {
    auto* wide = platformtest::makeControl<Separator>(*window, ControlClass::Separator, "Wide",
                                                      separatorList("Wide", 200, 4));
    auto* tall = platformtest::makeControl<Separator>(*window, ControlClass::Separator, "Tall",
                                                      separatorList("Tall", 4, 200));
    window->show();
    EXPECT_EQ(wide->geometry(), QRect(0, 120, 200, 4));
    EXPECT_EQ(wide->TabIndex(), 16);
    EXPECT_EQ(wide->frameShape(), QFrame::HLine);
    EXPECT_EQ(tall->frameShape(), QFrame::VLine);
    // A line never takes the focus, whatever TabStop says.
    EXPECT_EQ(tall->focusPolicy(), Qt::NoFocus);
}

} // namespace
