// The start-up sequence: the application object with the shared menu bar,
// the default window, the exception helper, and the whole run from the entry
// point to the exit code, in this process.
#include "app/Startup.h"

#include "app/Brindlemoor.h"
#include "menubar/MenuBar1.h"
#include "menubar/MenuTable.h"
#include "platform/Application.h"
#include "platform/MenuBarView.h"
#include "platform/MenuItem.h"
#include "platform/Runtime.h"
#include "platform/core/Utf8.h"
#include "window/ControlTable.h"
#include "window/mein.h"

#include "support/EventLoopRunner.h"
#include "support/GuiTest.h"

#include <QAction>
#include <QApplication>
#include <QFontDatabase>
#include <QMenuBar>
#include <QRawFont>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using window::mein;

mein* openMein() {
    return qobject_cast<mein*>(platform::GetImplicitWindow(QStringLiteral("mein.mein")));
}

int openMeinWindows() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        count += qobject_cast<mein*>(widget) ? 1 : 0;
    return count;
}

// Each test starts as the process does: no application object, no menu bar,
// no window.
class StartupTest : public GuiTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        menubar::MenuBar1::implicitInstanceExit();
        ASSERT_EQ(openMein(), nullptr);
    }

    void TearDown() override {
        GuiTest::TearDown();
        // The runtime's own clean-up: application object, exit state.
        platform::RuntimeExit();
        menubar::MenuBar1::implicitInstanceExit();
    }
};

TEST_F(StartupTest, NewAppInstanceRegistersTheApplicationWithTheSharedMenuBarBeforeAnyWindow) {
    app::NewAppInstance();
    const auto application =
        std::dynamic_pointer_cast<app::Brindlemoor>(platform::RuntimeApplication());
    ASSERT_NE(application, nullptr);
    EXPECT_TRUE(menubar::MenuBar1::hasImplicitInstance());
    EXPECT_EQ(application->MenuBar(), menubar::MenuBar1::implicitInstance());
    EXPECT_EQ(openMein(), nullptr);
    EXPECT_EQ(openMeinWindows(), 0);
}

TEST_F(StartupTest, MakeDefaultViewOpensMeinWithTheApplicationsMenuBar) {
    app::NewAppInstance();
    app::MakeDefaultView();
    mein* window = openMein();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("メインページ"));
    // One bar object: what the application holds is what the window shows.
    EXPECT_EQ(window->MenuBar(), platform::RuntimeApplication()->MenuBar());
    ASSERT_NE(window->menuBarWidget(), nullptr);
    EXPECT_EQ(window->menuBarWidget()->actions().size(), 2);

    app::MakeDefaultView();
    EXPECT_EQ(openMein(), window);
    EXPECT_EQ(openMeinWindows(), 1);
}

TEST_F(StartupTest, StartupPreparesTheFrameworkThenOpensTheOneWindow) {
    app::Startup();
    EXPECT_TRUE(platform::RuntimeExternalClassesReady());
    EXPECT_TRUE(platform::RuntimePluginEntrypointsReady());
    ASSERT_NE(platform::RuntimeApplication(), nullptr);
    ASSERT_NE(openMein(), nullptr);
    EXPECT_EQ(openMeinWindows(), 1);
    EXPECT_EQ(openMein()->controls().size(), 100u);
    EXPECT_EQ(openMein()->MenuBar(), platform::RuntimeApplication()->MenuBar());
}

// Every text the window opens with, the menus' included, in one string.
QString allWindowTexts() {
    QString texts = QStringLiteral("メインページ");
    const auto add = [&texts](std::string_view text) { texts += platform::qs(text); };
    for (const window::ControlRow& row : window::controlTable()) {
        add(row.text);
        add(row.cueText);
        add(row.helpTag);
    }
    add(window::tabPanelDefinition());
    for (const menubar::MenuRow& row : menubar::menuTable())
        add(row.text);
    return texts;
}

TEST_F(StartupTest, StartupGivesTheApplicationOneFontWithEveryLetterOfTheTexts) {
    const QFont original = QApplication::font();
    const QStringList installed = QFontDatabase::families();
    const bool hasTextFont = installed.contains(QStringLiteral("Noto Sans CJK JP")) ||
                             installed.contains(QStringLiteral("Source Han Sans JP"));
    app::Startup();
    const QFont font = QApplication::font();
    QApplication::setFont(original);
    EXPECT_EQ(font.pointSizeF(), original.pointSizeF());
    if (!hasTextFont) {
        // Qt's own fallbacks draw the Japanese letters, as without the step.
        EXPECT_EQ(font, original);
        return;
    }
    // The font itself has them all: no letter needs a fallback font.
    const QRawFont raw = QRawFont::fromFont(font);
    ASSERT_TRUE(raw.isValid());
    for (const uint letter : allWindowTexts().toUcs4()) {
        if (letter != '\r') {
            EXPECT_TRUE(raw.supportsCharacter(letter)) << "U+" << std::hex << letter;
        }
    }
}

TEST_F(StartupTest, FinalizeReleasesOnlyTheModulesReferenceToTheMenuBar) {
    app::NewAppInstance();
    const std::weak_ptr<platform::MenuBar> bar = platform::RuntimeApplication()->MenuBar();
    app::finalize();
    EXPECT_FALSE(menubar::MenuBar1::hasImplicitInstance());
    // The application object still holds it until the runtime lets it go.
    EXPECT_FALSE(bar.expired());
    platform::RuntimeExit();
    EXPECT_TRUE(bar.expired());
}

TEST_F(StartupTest, ClassSetUpKeepsRecordsThatWereBuiltByAnEarlierLookup) {
    const platform::ClassRecord* window = &mein::classRecord();
    const platform::ClassRecord* application = &app::Brindlemoor::classRecord();
    const platform::ClassRecord* bar = &menubar::MenuBar1::classRecord();
    app::initialize();
    EXPECT_EQ(&mein::classRecord(), window);
    EXPECT_EQ(&app::Brindlemoor::classRecord(), application);
    EXPECT_EQ(&menubar::MenuBar1::classRecord(), bar);
    EXPECT_EQ(application->name, QStringLiteral("Brindlemoor"));
    EXPECT_EQ(application->baseName, QStringLiteral("Application"));
    EXPECT_EQ(bar->name, QStringLiteral("MenuBar1.MenuBar1"));
    EXPECT_EQ(bar->baseName, QStringLiteral("MenuBar"));
}

TEST_F(StartupTest, ExceptionHelperReturnsNothingForANormalCall) {
    int calls = 0;
    const auto count = [](void* argument) { ++*static_cast<int*>(argument); };
    EXPECT_EQ(app::CallFunctionWithExceptionHandling(count, &calls), nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(StartupTest, ExceptionHelperReturnsAnEscapedRuntimeException) {
    const auto raise = [](void*) { throw platform::NilObjectException("gone"); };
    const std::exception_ptr escaped = app::CallFunctionWithExceptionHandling(raise, nullptr);
    ASSERT_NE(escaped, nullptr);
    EXPECT_THROW(std::rethrow_exception(escaped), platform::NilObjectException);
}

TEST_F(StartupTest, ExceptionHelperPassesOtherExceptionsOn) {
    const auto raise = [](void*) { throw std::logic_error("not the runtime's"); };
    EXPECT_THROW(app::CallFunctionWithExceptionHandling(raise, nullptr), std::logic_error);
}

// The whole run in this process: the entry point opens the window, the event
// loop runs until the quit item is chosen, and the exit code is 0.
TEST_F(StartupTest, EntryPointRunsTheGameUntilTheQuitItemAndReturnsZero) {
    bool sawWindow = false;
    QTimer quitLater;
    quitLater.setSingleShot(true);
    QObject::connect(&quitLater, &QTimer::timeout, [&] {
        mein* window = openMein();
        if (!window)
            return QCoreApplication::exit(kLoopHung);
        sawWindow = window->isVisible() && window->controls().size() == 100u &&
                    window->MenuBar() == platform::RuntimeApplication()->MenuBar();
        const auto quitItem = window->MenuItemAccessor<platform::MenuItem>("FileQuit");
        QAction* action = window->menuBarView()->actionFor(quitItem.get());
        if (!action)
            return QCoreApplication::exit(kLoopHung);
        action->trigger();
    });
    quitLater.start(0);
    const LoopGuard guard;

    char program[] = "brindlemoor";
    char* argv[] = {program, nullptr};
    EXPECT_EQ(app::main(1, argv), 0);
    EXPECT_TRUE(sawWindow);
    // The runtime's exit closed the window; the clean-up released the bar.
    EXPECT_EQ(openMeinWindows(), 0);
    EXPECT_FALSE(menubar::MenuBar1::hasImplicitInstance());
}

} // namespace
