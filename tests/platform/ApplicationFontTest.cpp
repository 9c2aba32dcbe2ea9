// The application's font family: the first installed of the families asked
// for, with the font's size and style kept; nothing changes when none is
// installed.
#include "platform/ApplicationFont.h"

#include "support/GuiTest.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <gtest/gtest.h>

#include <vector>

using platform::UseApplicationFontFamily;

namespace {

class ApplicationFontTest : public GuiTest {
protected:
    // The font is set to 11.5 points and italic, so the test can see that a family change keeps
    // size and style; before records the font as Qt then reports it.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        QFont font = QApplication::font();
        font.setPointSizeF(11.5);
        font.setItalic(true);
        QApplication::setFont(font);
        before = QApplication::font();
        // Two installed families other than the one the font has now.
        for (const QString& family : QFontDatabase::families()) {
            // Takes at most two families that differ from the current one, so a switch to either
            // of them shows; with fewer installed, the vector stays short and the second test
            // skips.
            if (family != before.family() && installed.size() < 2)
                installed.push_back(family);
        }
    }
    void TearDown() override {
        GuiTest::TearDown();
        // Puts back the font captured when the fixture was constructed, which gtest does before
        // SetUp runs, so no change made here outlasts the test.
        QApplication::setFont(original);
    }

    const QFont original = QApplication::font();
    QFont before;
    std::vector<QString> installed;
};

// UseApplicationFontFamily answers an empty string when none of the families is installed, and an
// empty list gives the same answer; in both cases the font set in SetUp stays as it was.
TEST_F(ApplicationFontTest, WithNoneInstalledTheFontStaysAsItWas) {
    const QStringView none[] = {u"No Such Family 1", u"No Such Family 2"};
    EXPECT_EQ(UseApplicationFontFamily(none), QString());
    EXPECT_EQ(QApplication::font(), before);
    EXPECT_EQ(UseApplicationFontFamily({}), QString());
    EXPECT_EQ(QApplication::font(), before);
}

TEST_F(ApplicationFontTest, TheFirstInstalledFamilyBecomesTheFontOfEveryWidget) {
    if (installed.size() < 2)
        GTEST_SKIP() << "needs two installed font families";
    // The first name is not installed, so the search must pass over it and stop at the first
    // installed family, not go on to the second.
    const QStringView families[] = {u"No Such Family", installed[0], installed[1]};
    EXPECT_EQ(UseApplicationFontFamily(families), installed[0]);
    const QFont font = QApplication::font();
    EXPECT_EQ(font.families(), QStringList{installed[0]});
    EXPECT_EQ(font.pointSizeF(), before.pointSizeF());
    EXPECT_EQ(font.italic(), before.italic());
    EXPECT_EQ(font.weight(), before.weight());
    // A widget made after the change takes the application font, family and size together.
    QLabel label;
    EXPECT_EQ(label.font().family(), installed[0]);
    EXPECT_EQ(label.font().pointSizeF(), before.pointSizeF());
}

} // namespace
