// The Edit menu of the real game window against a clipboard held by another
// X program (tests/xclipboard/ClipboardOwner.cpp), on an X server of the
// test's own with Qt's xcb platform. Whatever the holder does, typing,
// clicking and opening the menu never wait on it: the holder is asked for
// its formats only in the background, never while the player types.
#include "XTestSupport.h"
#include "platform/ClipboardOffer.h"
#include "platform/MenuBarView.h"
#include "platform/MenuItem.h"
#include "platform/TextField.h"
#include "support/XvfbServer.h"
#include "window/mein.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

using window::mein;

class XClipboardTest : public GameWindowTest {
protected:
    platform::TextField* field(const char* name) {
        return mein::Accessor<platform::TextField>(window, name);
    }
    QAction* action(const char* item) {
        return window->menuBarView()->actionFor(
            window->MenuItemAccessor<platform::MenuItem>(item).get());
    }
    QMenu* editMenu() { return window->menuBarWidget()->actions().at(1)->menu(); }

    // Clicks into the field, types, selects and deletes, as a player would.
    void typeInto(platform::TextField* target) {
        QTest::mouseClick(target, Qt::LeftButton);
        EXPECT_TRUE(target->hasFocus());
        QTest::keyClick(target, Qt::Key_End);
        QTest::keyClicks(target, "7");
        QTest::keyClick(target, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClick(target, Qt::Key_End);
        QTest::keyClick(target, Qt::Key_Backspace);
    }
};

const char* const kFields[] = {"TextField1", "isyutohp", "TextField3", "bosshp"};

// The fault as a player met it: a holder that never answers froze the game
// for seconds at every key. Now nothing asks it while the player types.
TEST_F(XClipboardTest, TypingAndClickingNeverAskAHolderThatDoesNotAnswer) {
    ClipboardOwner owner({"silent"});
    ASSERT_TRUE(owner.ready());
    // The game noticed the new holder and asked it once, in the background.
    QTRY_VERIFY_WITH_TIMEOUT(owner.requests() >= 1, 30'000);
    const int asked = owner.requests();

    for (const char* name : kFields) {
        typeInto(field(name));
        EXPECT_EQ(owner.requests(), asked)
            << "the clipboard's holder was asked while typing in " << name;
    }
    EXPECT_EQ(field("isyutohp")->text(), QStringLiteral("30"));
    // Nothing is known to be offered, so Paste stays off.
    EXPECT_FALSE(action("EditPaste")->isEnabled());
    EXPECT_TRUE(action("EditSelectAll")->isEnabled());
}

// Opening the menu asks the silent holder again, in the background: the
// menu is up while the question is still open, and the answer, when it
// comes, enables Paste in the open menu. Paste then pastes the holder's text.
TEST_F(XClipboardTest, TheOpenMenuLearnsOfTextWhenTheHolderAnswersLate) {
    ClipboardOwner owner({"hold", "ギルディス"});
    ASSERT_TRUE(owner.ready());
    QTRY_VERIFY_WITH_TIMEOUT(owner.requests() >= 1, 30'000);
    const int asked = owner.requests();
    platform::TextField* boss = field("TextField3");
    typeInto(boss);
    EXPECT_FALSE(action("EditPaste")->isEnabled());

    QMenu* menu = editMenu();
    menu->popup(window->mapToGlobal(QPoint(10, 10)));
    QTRY_VERIFY(menu->isVisible());
    EXPECT_FALSE(action("EditPaste")->isEnabled());
    // One question, still open now that the menu is up.
    EXPECT_EQ(owner.requests(), asked + 1);

    owner.answer();
    QTRY_VERIFY_WITH_TIMEOUT(action("EditPaste")->isEnabled(), 30'000);
    EXPECT_TRUE(menu->isVisible());
    menu->close();

    QTest::keyClick(boss, Qt::Key_End);
    action("EditPaste")->trigger();
    // The text is read in the background and goes in when it arrives.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return boss->text() == QStringLiteral("ギルディスギルディス"); }, 30'000))
        << boss->text().toStdString();
}

// What the holder offers decides Paste; once it has answered, opening the
// menu does not ask again until the clipboard changes hands.
TEST_F(XClipboardTest, PasteFollowsWhatAnAnsweringHolderOffers) {
    struct Case {
        QStringList arguments;
        bool paste;
    };
    const Case cases[] = {
        {{"offer", "boss"}, true},
        {{"image"}, false},
        {{"offer", "hero"}, true},
    };
    const platform::ClipboardOffer* offer = platform::ClipboardOffer::instance();
    ASSERT_NE(offer, nullptr);
    field("TextField1")->setFocus();
    for (const Case& c : cases) {
        const std::string what = c.arguments.join(' ').toStdString();
        ClipboardOwner owner(c.arguments);
        ASSERT_TRUE(owner.ready()) << what;
        QTRY_VERIFY_WITH_TIMEOUT(owner.requests() >= 1 && offer->isKnown(), 30'000);
        EXPECT_EQ(action("EditPaste")->isEnabled(), c.paste) << what;
        const int asked = owner.requests();
        QMenu* menu = editMenu();
        menu->popup(window->mapToGlobal(QPoint(10, 10)));
        QTRY_VERIFY(menu->isVisible());
        EXPECT_EQ(action("EditPaste")->isEnabled(), c.paste) << what;
        menu->close();
        EXPECT_EQ(owner.requests(), asked) << what;
    }
}

// What the game copies itself is known at once, without asking anybody; a
// holder that loses the clipboard to the game is not asked either.
TEST_F(XClipboardTest, TextCopiedInTheGameEnablesPasteAtOnce) {
    ClipboardOwner owner({"silent"});
    ASSERT_TRUE(owner.ready());
    QTRY_VERIFY_WITH_TIMEOUT(owner.requests() >= 1, 30'000);
    const int asked = owner.requests();
    platform::TextField* hp = field("isyutohp");
    QTest::mouseClick(hp, Qt::LeftButton);
    hp->selectAll();
    EXPECT_FALSE(action("EditPaste")->isEnabled());
    action("EditCopy")->trigger();
    EXPECT_TRUE(action("EditPaste")->isEnabled());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("30"));
    field("bosshp")->setFocus();
    QTest::keyClick(field("bosshp"), Qt::Key_End);
    action("EditPaste")->trigger();
    EXPECT_EQ(field("bosshp")->text(), QStringLiteral("1000030"));
    EXPECT_EQ(owner.requests(), asked);
}

} // namespace

// The X server comes first: Qt's xcb platform opens its display when the
// QApplication is made.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Room for the whole game window.
    XvfbServer server({"-screen", "0", "1024x768x24"});
    if (!server.isRunning()) {
        std::fprintf(stderr, "%s\n", server.error().c_str());
        return 1;
    }
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("WAYLAND_DISPLAY");
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
