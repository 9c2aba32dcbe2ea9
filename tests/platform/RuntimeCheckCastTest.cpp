// RuntimeCheckCast: nil passes as nil, the right class passes, another class
// raises.
#include "TestWindow.h"

#include "platform/Label.h"
#include "platform/MenuItem.h"
#include "platform/QuitMenuItem.h"
#include "platform/TextField.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

using RuntimeCheckCastTest = WindowFixture<>;

TEST_F(RuntimeCheckCastTest, NilPassesAsNilAndTheRightClassAsItself) {
    RectControl* control = window->New(ControlClass::TextField);
    // A null pointer is passed through as null instead of raising.
    EXPECT_EQ(RuntimeCheckCast<TextField>(static_cast<RectControl*>(nullptr)), nullptr);
    // A pointer of the right class comes back as the same pointer that dynamic_cast gives.
    EXPECT_EQ(RuntimeCheckCast<TextField>(control), dynamic_cast<TextField*>(control));
    EXPECT_NE(RuntimeCheckCast<TextField>(control), nullptr);

    std::shared_ptr<MenuItem> item = std::make_shared<QuitMenuItem>();
    // The shared_ptr form returns a pointer to the same object, not a copy.
    EXPECT_EQ(RuntimeCheckCast<QuitMenuItem>(item).get(), item.get());
    EXPECT_EQ(RuntimeCheckCast<QuitMenuItem>(std::shared_ptr<MenuItem>()), nullptr);
}

// The message must name both the object's actual class, platform::TextField, and the class asked
// for, platform::Label.
TEST_F(RuntimeCheckCastTest, AnotherClassRaisesNamingBoth) {
    RectControl* control = window->New(ControlClass::TextField);
    try {
        RuntimeCheckCast<Label>(control);
        FAIL() << "no exception";
    } catch (const RuntimeException& e) {
        EXPECT_NE(std::string(e.what()).find("platform::TextField"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("platform::Label"), std::string::npos) << e.what();
    }
    // The shared_ptr form raises too when the object is only a plain MenuItem and not a
    // QuitMenuItem.
    EXPECT_THROW(RuntimeCheckCast<QuitMenuItem>(std::make_shared<MenuItem>()), RuntimeException);
}

} // namespace
