// Text dragged between the real game window's own controls, with real X
// input (XTEST): after the drop the keyboard works at once.
#include "XTestSupport.h"
#include "platform/TabPanel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "window/mein.h"

#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <xcb/xtest.h>

namespace {

using window::mein;

// Real input on a connection and a thread of its own: while Qt runs a drag,
// the drag's own event loop holds the test's thread until the drop.
class InputThread {
public:
    InputThread() : connection_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    }
    ~InputThread() {
        if (thread_.joinable())
            thread_.join();
        xcb_disconnect(connection_);
    }

    // Runs the steps in the background, each with the input helpers below.
    template <class Steps> void start(Steps steps) {
        thread_ = std::thread([this, steps] {
            steps(*this);
            done_ = true;
        });
    }
    bool done() const { return done_; }

    void move(QPoint root) { fake(XCB_MOTION_NOTIFY, 0, root); }
    void press(QPoint root) {
        move(root);
        fake(XCB_BUTTON_PRESS, 1);
    }
    void release(QPoint root) {
        move(root);
        fake(XCB_BUTTON_RELEASE, 1);
    }
    void type(const char* letters) {
        for (const char* letter = letters; *letter; ++letter) {
            const xcb_keycode_t key = keycodeOf(static_cast<unsigned char>(*letter));
            fake(XCB_KEY_PRESS, key);
            fake(XCB_KEY_RELEASE, key);
        }
    }
    static void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

private:
    void fake(std::uint8_t type, std::uint8_t detail, QPoint root = {}) {
        xcb_test_fake_input(connection_, type, detail, XCB_CURRENT_TIME, root_,
                            static_cast<std::int16_t>(root.x()),
                            static_cast<std::int16_t>(root.y()), 0);
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        // About as often as a mouse reports.
        pause(10);
    }
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        if (reply) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
            const int perCode = reply->keysyms_per_keycode;
            for (int i = 0; i < count * perCode && !found; ++i) {
                if (syms[i] == keysym)
                    found = static_cast<xcb_keycode_t>(setup->min_keycode + i / perCode);
            }
        }
        std::free(reply);
        return found;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    std::thread thread_;
    std::atomic<bool> done_ = false;
};

class XDragTest : public GameWindowTest {};

// "ab" at the start of the boss's profile, dragged onto the boss's name to
// its left, as a player drags it: the move that starts the drag is already
// outside the profile area. What is typed right after the drop goes into
// the area, which keeps the focus, with no click in between.
TEST_F(XDragTest, KeysTypedRightAfterADropLand) {
    mein::Accessor<platform::TabPanel>(window, "TabPanel1")->setCurrentIndex(0);
    auto* area = mein::Accessor<platform::TextArea>(window, "TextArea2");
    auto* name = mein::Accessor<platform::TextField>(window, "TextField3");
    const QString shippedName = name->Text();
    area->SetText(QStringLiteral("ab"));
    const QPoint middle = rootPosition(area->viewport(), area->viewport()->rect().center());
    fakeClick(middle, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->hasFocus(); }, 10'000));
    QTextCursor selection(area->document());
    selection.setPosition(2, QTextCursor::KeepAnchor);
    area->setTextCursor(selection);
    // On "a", and the first move past Qt's drag distance left of the area.
    const QPoint onA = area->cursorRect(QTextCursor(area->document())).center() + QPoint(3, 0);
    const QPoint from = rootPosition(area->viewport(), onA);
    const QPoint outside = rootPosition(area->viewport(), QPoint(-15, onA.y()));
    const QPoint onName = rootPosition(name, QPoint(name->width() - 4, name->height() / 2));

    InputThread input;
    input.start([=](InputThread& player) {
        player.press(from);
        player.move(outside);
        for (int step = 1; step <= 10; ++step)
            player.move(outside + (onName - outside) * step / 10);
        player.release(onName);
        InputThread::pause(300);
        player.type("xy");
        InputThread::pause(500);
        // Whatever happened, a click in the area ends it, as it did for the
        // player.
        player.press(middle);
        player.release(middle);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return input.done(); }, 30'000));
    QTest::qWait(200);

    EXPECT_EQ(name->Text(), shippedName + QStringLiteral("ab"));
    EXPECT_EQ(area->Text(), QStringLiteral("xy")) << "the keys typed after the drop";
}

} // namespace
