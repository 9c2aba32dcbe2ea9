// The shared GUI fixture finds and tidies what a test leaves behind.
#include "support/GuiTest.h"

#include "platform/Window.h"
#include "platform/core/Random.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>

namespace {

// The fixture's steps, run by hand.
class FixtureSteps : public GuiTest {
public:
    void setUp() { SetUp(); }
    void tearDown() { TearDown(); }

private:
    void TestBody() override {}
};

QMessageBox* shownModalBox(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::NoIcon, text, text);
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
    return box;
}

TEST(GuiTestTest, TearDownFailsOnModalWindowsLeftOpenClosesThemAndDeletesEveryWindow) {
    QPointer<platform::Window> hidden = new platform::Window;
    QPointer<platform::Window> shown = new platform::Window;
    shown->show();
    // One modal box above another: both are closed.
    const std::array<QPointer<QMessageBox>, 2> boxes = {shownModalBox("lower"),
                                                        shownModalBox("upper")};
    ASSERT_EQ(QApplication::activeModalWidget(), boxes[1]);
    platform::setRandomSource([] { return 0.25; });

    EXPECT_NONFATAL_FAILURE(FixtureSteps().tearDown(), "a modal window was left open");

    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (const QPointer<QMessageBox>& box : boxes) {
        ASSERT_FALSE(box.isNull());
        EXPECT_FALSE(box->isVisible()) << box->text().toStdString();
        delete box.data();
    }
    EXPECT_TRUE(hidden.isNull());
    EXPECT_TRUE(shown.isNull());
    // The real source again: no draw of ten is the scripted one.
    int scripted = 0;
    for (int i = 0; i < 10; ++i)
        scripted += platform::Rnd() == 0.25 ? 1 : 0;
    EXPECT_EQ(scripted, 0);
}

TEST(GuiTestTest, SetUpFailsWhileAWindowIsOpen) {
    QPointer<platform::Window> left = new platform::Window;
    EXPECT_FATAL_FAILURE(FixtureSteps().setUp(), "a window was open before the test");
    delete left.data();
    EXPECT_NO_FATAL_FAILURE(FixtureSteps().setUp());
}

} // namespace
