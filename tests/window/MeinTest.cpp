// The real game window mein, built as the game builds it (its implicit
// instance), checked against its control table through Qt's own state, and
// played through real clicks and keys.
#include "window/mein.h"

#include "menubar/MenuBar1.h"
#include "menubar/MenuTable.h"
#include "platform/ApplicationBundleResources.h"
#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/ImageWell.h"
#include "platform/Label.h"
#include "platform/MenuItem.h"
#include "platform/PushButton.h"
#include "platform/QuitMenuItem.h"
#include "platform/Separator.h"
#include "platform/TabPanel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/core/Random.h"
#include "platform/core/TextLimit.h"
#include "platform/core/Utf8.h"
#include "window/ControlTable.h"
#include "window/PictureItems.h"

#include "support/EventLoopRunner.h"
#include "support/GuiTest.h"
#include "support/MessageBoxReader.h"
#include "support/ModalBoxCatcher.h"
#include "support/Pixels.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenuBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using platform::ControlClass;
using platform::EventId;
using window::ControlRow;
using window::mein;

using platform::qs;

// Profile texts break lines with "\r", while Qt's plain text uses "\n": "a\rb" becomes "a\nb", so
// label and area texts compare equal.
QString withLineFeeds(std::string_view text) {
    return qs(text).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The control of a row, reached through the window's typed accessor, which
// raises when the control is not of the row's class.
platform::RectControl* throughAccessor(mein* window, const ControlRow& row) {
    // Each row is fetched through the accessor of its own class, so a control of the wrong class
    // fails the test there.
    switch (row.controlClass) {
    case ControlClass::PushButton:
        return mein::Accessor<platform::PushButton>(window, row.name);
    case ControlClass::TextField:
        return mein::Accessor<platform::TextField>(window, row.name);
    case ControlClass::Label:
        return mein::Accessor<platform::Label>(window, row.name);
    case ControlClass::TextArea:
        return mein::Accessor<platform::TextArea>(window, row.name);
    case ControlClass::TabPanel:
        return mein::Accessor<platform::TabPanel>(window, row.name);
    case ControlClass::ImageWell:
        return mein::Accessor<platform::ImageWell>(window, row.name);
    case ControlClass::Separator:
        return mein::Accessor<platform::Separator>(window, row.name);
    }
    // Reached only for a class value outside the listed ones.
    return nullptr;
}

// Null when no control has that name.
QWidget* widgetOf(mein* window, std::string_view name) {
    platform::RectControl* control = window->ControlByName(qs(name));
    return control ? control->controlWidget() : nullptr;
}

platform::TextField* fieldOf(mein* window, std::string_view name) {
    return mein::Accessor<platform::TextField>(window, name);
}

platform::TabPanel* panelOf(mein* window) {
    return mein::Accessor<platform::TabPanel>(window, window::kTabPanelName);
}

// Brings page `page` of TabPanel1 (TabPanelIndex, from 1) to the front by
// clicking its tab, as the player does.
void showPage(mein* window, int page) {
    // Tabs count from 0 and pages from 1: page 2 clicks tab 1.
    QTabBar* tabs = panelOf(window)->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page - 1).center());
    ASSERT_EQ(panelOf(window)->currentIndex(), page - 1);
}

// Every text field's text, by name.
std::map<std::string, QString> fieldTexts(mein* window) {
    // Keyed by row name, so two snapshots compare as wholes.
    std::map<std::string, QString> texts;
    for (const ControlRow& row : window::controlTable())
        if (row.controlClass == ControlClass::TextField)
            texts[std::string(row.name)] = fieldOf(window, row.name)->text();
    return texts;
}

// The texts the rows give, which the fields show before any play.
std::map<std::string, QString> defaultFieldTexts() {
    std::map<std::string, QString> texts;
    for (const ControlRow& row : window::controlTable())
        if (row.controlClass == ControlClass::TextField)
            texts[std::string(row.name)] = qs(row.text);
    return texts;
}

// Counts Action and KeyDown handlers over every control; a control with both counts twice.
int bindingCount(mein* window) {
    int count = 0;
    for (platform::RectControl* control : window->controls())
        for (EventId event : {EventId::Action, EventId::KeyDown})
            count += control->eventHandler(event) ? 1 : 0;
    return count;
}

// Every test starts with no window open and builds the one window as the game
// does; nothing of it outlives the test.
class MeinTest : public GuiTest {
protected:
    // Checks that no mein window is left from an earlier test before building one, so counts and
    // lookups below are of a fresh window.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        ASSERT_EQ(platform::GetImplicitWindow(QStringLiteral("mein.mein")), nullptr);
        window_ = mein::implicitInstance();
        ASSERT_NE(window_, nullptr);
    }

    // The base TearDown runs first, and only then is the implicit window checked to be gone.
    void TearDown() override {
        GuiTest::TearDown();
        EXPECT_EQ(platform::GetImplicitWindow(QStringLiteral("mein.mein")), nullptr);
    }

    mein* window() const { return window_; }

private:
    // Becomes null once the window is deleted, for example by closing it.
    QPointer<mein> window_;
};

TEST_F(MeinTest, EveryControlIsFoundByNameWithTheClassPlaceAndTextsOfItsRow) {
    // Asserted so the loop is known to check every one of the 100 rows.
    ASSERT_EQ(window::controlTable().size(), 100u);
    EXPECT_EQ(window()->controls().size(), 100u);
    for (const ControlRow& row : window::controlTable()) {
        SCOPED_TRACE(std::string(row.name));
        platform::RectControl* control = throughAccessor(window(), row);
        ASSERT_NE(control, nullptr);
        QWidget* widget = control->controlWidget();
        EXPECT_EQ(widget->objectName(), qs(row.name));
        // Positions are compared relative to the content area, the frame in which row.left and
        // row.top are given.
        EXPECT_EQ(widget->mapTo(window()->content(), QPoint(0, 0)), QPoint(row.left, row.top));
        EXPECT_EQ(widget->size(), QSize(row.width, row.height));
        EXPECT_EQ(widget->toolTip(), qs(row.helpTag));
        EXPECT_EQ(control->AutoDeactivate(), row.autoDeactivate);
        if (row.controlClass != ControlClass::Separator &&
            row.controlClass != ControlClass::ImageWell) {
            // Every control with text uses unit 0; separators and image wells are left out.
            EXPECT_EQ(control->TextUnit(), 0);
        }

        switch (row.controlClass) {
        case ControlClass::TextField: {
            auto* field = static_cast<platform::TextField*>(control);
            EXPECT_EQ(field->text(), qs(row.text));
            EXPECT_EQ(field->placeholderText(), qs(row.cueText));
            break;
        }
        case ControlClass::Label: {
            auto* label = static_cast<platform::Label*>(control);
            EXPECT_EQ(label->text(), withLineFeeds(row.text));
            EXPECT_EQ(label->alignment() & Qt::AlignHorizontal_Mask,
                      row.textAlign == 1 ? Qt::AlignHCenter : Qt::AlignLeft);
            break;
        }
        case ControlClass::PushButton:
            EXPECT_EQ(static_cast<platform::PushButton*>(control)->text(), qs(row.text));
            break;
        case ControlClass::TextArea: {
            auto* area = static_cast<platform::TextArea*>(control);
            // A "\r" in the profile is a line break on screen.
            EXPECT_EQ(area->toPlainText(), withLineFeeds(row.text));
            // Each "\r" starts a new paragraph: "a\rb\rc" gives 3 blocks.
            EXPECT_EQ(area->document()->blockCount(), qs(row.text).count(QLatin1Char('\r')) + 1);
            EXPECT_EQ(area->TextSize(), 20.0);
            EXPECT_EQ(area->font().pointSizeF(), 20.0);
            break;
        }
        case ControlClass::ImageWell: {
            const platform::PictureRef image = static_cast<platform::ImageWell*>(control)->Image();
            ASSERT_NE(image, nullptr) << "no picture " << row.picture;
            // The well shows the picture item's own cached picture.
            EXPECT_EQ(image, window::pictures::pictureItemNamed(row.picture)());
            EXPECT_FALSE(image->image().isNull());
            break;
        }
        case ControlClass::TabPanel:
        case ControlClass::Separator:
            break;
        }
    }
    // The one field that keeps its look when the window is in the background.
    EXPECT_FALSE(fieldOf(window(), "TextField11")->AutoDeactivate());
    // A neighbouring field keeps the default, as a contrast.
    EXPECT_TRUE(fieldOf(window(), "TextField10")->AutoDeactivate());
}

TEST_F(MeinTest, TabPanel1HasTheSoloPageThenOnePagePerCompanion) {
    platform::TabPanel* panel = panelOf(window());
    // One solo tab followed by ten numbered ones.
    ASSERT_EQ(panel->count(), 11);
    EXPECT_EQ(panel->tabText(0), QStringLiteral("一人で"));
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(panel->tabText(i), QString::number(i));
    EXPECT_EQ(panel->currentIndex(), 0);
}

TEST_F(MeinTest, EachPageControlShowsOnlyWhileItsPageIsCurrent) {
    ASSERT_TRUE(window()->isVisible());
    // Pages run 1 to 11 as the rows number them; row page 0 means the control shows on every page.
    for (int page = 1; page <= 11; ++page) {
        showPage(window(), page);
        SCOPED_TRACE("page " + std::to_string(page));
        for (const ControlRow& row : window::controlTable()) {
            SCOPED_TRACE(std::string(row.name));
            EXPECT_EQ(widgetOf(window(), row.name)->isVisible(), row.page == 0 || row.page == page);
        }
    }
}

TEST_F(MeinTest, ThePushButtonsAndTextField1AreTheOnlyBoundControls) {
    // 23 is one Action per push button (22) plus TextField1's KeyDown.
    EXPECT_EQ(bindingCount(window()), 23);
    for (const ControlRow& row : window::controlTable()) {
        SCOPED_TRACE(std::string(row.name));
        platform::RectControl* control = window()->ControlByName(qs(row.name));
        const auto action = control->eventHandler(EventId::Action);
        const auto keyDown = control->eventHandler(EventId::KeyDown);
        if (row.controlClass == ControlClass::PushButton) {
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->signature(), QStringLiteral("( PushButton )"));
            // The delegate refers to the window without owning it; the test of a click after the
            // window is gone relies on this.
            EXPECT_EQ(action->kind(), platform::Delegate::kWeakTarget);
            EXPECT_EQ(action->target(), window());
        } else {
            EXPECT_EQ(action, nullptr);
        }
        if (row.name == "TextField1") {
            ASSERT_NE(keyDown, nullptr);
            EXPECT_EQ(keyDown->signature(), QStringLiteral("( TextField, String ) as Boolean"));
            EXPECT_EQ(keyDown->kind(), platform::Delegate::kWeakTarget);
            EXPECT_EQ(keyDown->target(), window());
        } else {
            EXPECT_EQ(keyDown, nullptr);
        }
    }
}

TEST_F(MeinTest, CreationFindsTheControlAnewForEveryAccess) {
    // One lookup per property set in code, one per property list, one per binding.
    EXPECT_EQ(window()->creationLookups(), 231);
}

TEST_F(MeinTest, WindowTakesTitleSizeAndFrameFromItsPropertyList) {
    EXPECT_EQ(window()->windowTitle(), QStringLiteral("メインページ"));
    EXPECT_TRUE(window()->isVisible());
    // The content size excludes the frame and the menu bar.
    EXPECT_EQ(window()->content()->size(), QSize(751, 441));
    EXPECT_EQ(window()->content()->minimumSize(), QSize(64, 64));
    EXPECT_EQ(window()->content()->maximumSize(), QSize(32000, 32000));
    const Qt::WindowFlags flags = window()->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(window()->content()->autoFillBackground());
    EXPECT_EQ(window()->content()->palette().color(QPalette::Window), QColor(Qt::white));
}

TEST_F(MeinTest, WindowShowsTheSharedMenuBar) {
    ASSERT_NE(window()->MenuBar(), nullptr);
    // The same object as the bar's own implicit instance, so every window shares one bar.
    EXPECT_EQ(window()->MenuBar(), menubar::MenuBar1::implicitInstance());
    ASSERT_NE(window()->menuBarWidget(), nullptr);
    EXPECT_TRUE(window()->menuBarWidget()->isVisible());
}

TEST_F(MeinTest, EverySeparatorShowsItsLineOnTheWhiteWindow) {
    // The grabbed image is in window coordinates, so each line's rectangle is mapped to the window
    // rather than the content.
    const QImage image = window()->grab().toImage();
    const QRgb background = window()->BackColor().rgb();
    int separators = 0;
    for (const ControlRow& row : window::controlTable()) {
        if (row.controlClass != ControlClass::Separator)
            continue;
        ++separators;
        QWidget* line = widgetOf(window(), row.name);
        ASSERT_NE(line, nullptr) << row.name;
        const QRect area(line->mapTo(window(), QPoint(0, 0)), line->size());
        // Wider than tall counts as horizontal, and a square also counts as horizontal.
        const Qt::Orientation orientation = row.width >= row.height ? Qt::Horizontal : Qt::Vertical;
        EXPECT_TRUE(showsALine(image, area, background, orientation)) << row.name;
    }
    // Guards against the loop passing because it found no separators.
    EXPECT_EQ(separators, 3);
}

TEST_F(MeinTest, MenuItemAccessorsFindTheItemsOfTheSharedBar) {
    const auto bar = menubar::MenuBar1::implicitInstance();
    for (const menubar::MenuRow& row : menubar::menuTable()) {
        SCOPED_TRACE(std::string(row.name));
        // Every menu row must be reachable through the window, as the very item the bar's Lookup
        // gives.
        const auto item = window()->MenuItemAccessor<platform::MenuItem>(row.name);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item, bar->Lookup(qs(row.name)));
        EXPECT_EQ(item->Text(), qs(row.text));
    }
    EXPECT_NE(window()->MenuItemAccessor<platform::QuitMenuItem>("FileQuit"), nullptr);
    // EditCopy is a plain item, so asking for it as a QuitMenuItem raises.
    EXPECT_THROW(window()->MenuItemAccessor<platform::QuitMenuItem>("EditCopy"),
                 platform::RuntimeException);
}

TEST_F(MeinTest, AccessorOnANilWindowRaisesNilObjectException) {
    // A null window raises before any lookup.
    EXPECT_THROW(mein::Accessor<platform::TextField>(nullptr, "bosshp"),
                 platform::NilObjectException);
}

TEST_F(MeinTest, AccessorReturnsTheOneRegisteredControlEveryTime) {
    platform::TextField* first = fieldOf(window(), "bosshp");
    // Text set through one pointer is seen through a later access, so each access reaches the same
    // control.
    first->SetText(QStringLiteral("123"));
    EXPECT_EQ(fieldOf(window(), "bosshp"), first);
    EXPECT_EQ(fieldOf(window(), "bosshp")->Text(), QStringLiteral("123"));
}

TEST_F(MeinTest, SecondImplicitInstanceRequestReturnsTheOpenWindowUnchanged) {
    fieldOf(window(), "TextField1")->SetText(QStringLiteral("誰か"));
    // The open window comes back with its typed text intact, its lookups and control count
    // unchanged.
    EXPECT_EQ(mein::implicitInstance(), window());
    EXPECT_EQ(window()->creationLookups(), 231);
    EXPECT_EQ(window()->controls().size(), 100u);
    EXPECT_EQ(fieldOf(window(), "TextField1")->text(), QStringLiteral("誰か"));
    // Counts top-level mein widgets to show that no second one appeared.
    int meinWindows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        meinWindows += qobject_cast<mein*>(widget) ? 1 : 0;
    EXPECT_EQ(meinWindows, 1);
}

TEST_F(MeinTest, ClassRecordListsItsOwnMethodsInTableOrder) {
    const platform::ClassRecord& record = mein::classRecord();
    EXPECT_EQ(record.name, QStringLiteral("mein.mein"));
    EXPECT_EQ(record.baseName, QStringLiteral("Window"));
    EXPECT_TRUE(record.attributes.contains(QStringLiteral("__Scope=Public")));

    // Expected order: 2 hooks, 4 hidden helpers, 100 control accessors, 23 handlers, 11 menu item
    // accessors, making 2 + 4 + 100 + 23 + 11 = 140.
    std::vector<QString> expected = {QStringLiteral("Layout"), QStringLiteral("CreateControls")};
    for (int i = 0; i < 4; ++i)
        expected.push_back(QStringLiteral("_CreateControls%1").arg(i));
    for (const ControlRow& row : window::controlTable())
        expected.push_back(qs(row.name));
    // The handlers follow the creation order of the controls they serve.
    for (const char* handler : {"TextField1_KeyDown",  "PushButton1_Action",  "PushButton3_Action",
                                "PushButton4_Action",  "PushButton6_Action",  "PushButton7_Action",
                                "PushButton5_Action",  "PushButton8_Action",  "PushButton9_Action",
                                "PushButton10_Action", "PushButton11_Action", "PushButton12_Action",
                                "PushButton13_Action", "PushButton14_Action", "PushButton15_Action",
                                "PushButton18_Action", "PushButton20_Action", "PushButton19_Action",
                                "PushButton21_Action", "PushButton22_Action", "PushButton23_Action",
                                "PushButton24_Action", "PushButton17_Action"})
        expected.push_back(QString::fromLatin1(handler));
    for (const char* item :
         {"EditMenu", "EditSelectAll", "UntitledMenu0", "EditClear", "EditPaste", "EditCopy",
          "EditCut", "UntitledMenu1", "EditUndo", "FileMenu", "FileQuit"})
        expected.push_back(QString::fromLatin1(item));

    std::vector<QString> names;
    for (const platform::MethodRecord& method : record.methods)
        names.push_back(method.name);
    EXPECT_EQ(names, expected);
    // Asserted before indexing up to 139 below.
    ASSERT_EQ(record.methods.size(), 140u);

    for (std::size_t i = 0; i < record.methods.size(); ++i) {
        const platform::MethodRecord& method = record.methods[i];
        SCOPED_TRACE(method.name.toStdString());
        EXPECT_TRUE(method.attributes.contains(QStringLiteral("__Scope=Public")));
        // Only indices 2 to 5, the four helpers, are hidden.
        EXPECT_EQ(method.attributes.contains(QStringLiteral("Hidden")), i >= 2 && i < 6);
    }
    // Index 6 is the first control accessor and 106 the first handler (6 + 100); 107 is the first
    // button handler, and 139 the last menu item accessor.
    EXPECT_EQ(record.methods[6].signature, QStringLiteral("(  ) as ImageWell"));
    EXPECT_EQ(record.methods[106].signature, QStringLiteral("( TextField, String ) as Boolean"));
    EXPECT_EQ(record.methods[107].signature, QStringLiteral("( PushButton )"));
    EXPECT_EQ(record.methods[139].signature, QStringLiteral("(  ) as QuitMenuItem"));
}

TEST_F(MeinTest, HookTableFillsOnlyLayoutAndCreateControls) {
    const std::vector<platform::HookRecord>& hooks = mein::classRecord().hooks;
    // Of 33 hook slots, only the first two are filled.
    ASSERT_EQ(hooks.size(), 33u);
    EXPECT_EQ(hooks[0].event, QStringLiteral("Layout"));
    EXPECT_EQ(hooks[1].event, QStringLiteral("CreateControls"));
    EXPECT_EQ(hooks[32].event, QStringLiteral("ContentsChanged"));
    for (std::size_t i = 0; i < hooks.size(); ++i)
        EXPECT_EQ(hooks[i].filled, i < 2) << hooks[i].event.toStdString();
}

TEST_F(MeinTest, ClosingTheWindowEndsTheEventLoopWithZero) {
    QPointer<mein> open = window();
    // Closing inside the game's loop ends RuntimeRun with 0, not kLoopHung, and unregisters the
    // implicit window.
    EXPECT_EQ(runEventLoopWith([open] { open->close(); }), 0);
    EXPECT_EQ(platform::GetImplicitWindow(QStringLiteral("mein.mein")), nullptr);
}

TEST_F(MeinTest, AClickAfterTheWindowIsGoneRaisesAndRunsNoHandler) {
    const auto delegate =
        window()->ControlByName(QStringLiteral("PushButton1"))->eventHandler(EventId::Action);
    ASSERT_NE(delegate, nullptr);
    // Once the window is deleted, the weakly held target is gone, so invoking the kept delegate
    // must raise instead of running the handler.
    deleteAllWindows();
    EXPECT_THROW(delegate->invokeAction(nullptr), platform::NilObjectException);
}

// --- Typing --------------------------------------------------------------------

TEST_F(MeinTest, TypingInTheHeroNameInsertsAtTheCaretThroughTheKeyHook) {
    platform::TextField* name = fieldOf(window(), "TextField1");
    // Count the keys that reach the bound hook, then let the hook itself run.
    const auto hook = name->eventHandler(EventId::KeyDown);
    ASSERT_NE(hook, nullptr);
    int keys = 0;
    std::vector<bool> results;
    // The wrapper counts each key that reaches it, lets the original hook decide, and returns the
    // original's result.
    name->bindEventHandler(EventId::KeyDown,
                           platform::RuntimeCreateDelegate(
                               platform::KeyDownFunction(
                                   [&](QObject*, platform::TextField* field, const QString& key) {
                                       ++keys;
                                       results.push_back(hook->invokeKeyDown(field, key));
                                       // A false result lets the key reach the field, as the text
                                       // changes below show.
                                       return results.back();
                                   }),
                               window(), hook->signature(), platform::Delegate::kWeakTarget));

    // A snapshot taken to check afterwards that no other field changed.
    const auto before = fieldTexts(window());
    ModalBoxCatcher boxes;
    // With the caret at 2 of the 4-character name, two keys leave it at 4, and Backspace removes
    // the last one typed, leaving it at 3.
    name->setCursorPosition(2);
    QTest::keyClicks(name, QStringLiteral("ab"));
    EXPECT_EQ(name->text(), QStringLiteral("イシabュト"));
    EXPECT_EQ(name->cursorPosition(), 4);
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(name->text(), QStringLiteral("イシaュト"));
    EXPECT_EQ(name->cursorPosition(), 3);

    // Two letters plus Backspace all went through the hook.
    EXPECT_EQ(keys, 3);
    EXPECT_EQ(results, std::vector<bool>(3, false));
    EXPECT_TRUE(boxes.boxes().empty());
    auto after = fieldTexts(window());
    // TextField1 is put back to its earlier value, so the comparison covers only the others.
    after["TextField1"] = before.at("TextField1");
    EXPECT_EQ(after, before);
}

TEST_F(MeinTest, TheKeyHookKeepsTheNameAndLetsTheKeyThrough) {
    platform::TextField* name = fieldOf(window(), "TextField1");
    name->setCursorPosition(1);
    const auto hook = name->eventHandler(EventId::KeyDown);
    // Called directly, the hook inserts nothing and moves no caret.
    EXPECT_FALSE(hook->invokeKeyDown(name, QStringLiteral("x")));
    EXPECT_EQ(name->text(), QStringLiteral("イシュト"));
    EXPECT_EQ(name->cursorPosition(), 1);
}

// --- Clicks ----------------------------------------------------------------------

// A scripted fraction whose product with `multiplier` truncates to `draw`.
double fractionFor(int draw, double multiplier) {
    // Adding 0.5 puts the product mid-way, clear of rounding: fractionFor(12, 10000) is 0.00125,
    // and 0.00125 × 10000 = 12.5 truncates to 12.
    return (draw + 0.5) / multiplier;
}

struct Click {
    const char* button;
    double fraction;                        // every draw of the click
    std::map<std::string, QString> preset;  // field texts set before the click
    std::vector<QString> messages;          // in the order shown
    std::map<std::string, QString> changed; // field texts afterwards; the rest keep theirs
};

// Lets gtest show a parameter by its button name.
void PrintTo(const Click& click, std::ostream* out) {
    *out << click.button;
}

// Plays clicks on the window and checks their outcome.
class MeinPlayTest : public MeinTest {
protected:
    // Sets the preset fields, shows the button's page and returns the button,
    // shown and ready for the player.
    platform::PushButton* prepare(const Click& click) {
        // Every draw returns the click's one fraction.
        platform::setRandomSource([fraction = click.fraction] { return fraction; });
        for (const auto& [field, text] : click.preset)
            fieldOf(window(), field)->SetText(text);
        // Null when the table has no such button.
        const ControlRow* row = window::findControl(click.button);
        if (!row)
            return nullptr;
        // Page 0 controls show on every page, so no tab needs clicking.
        if (row->page > 0)
            showPage(window(), row->page);
        auto* button = mein::Accessor<platform::PushButton>(window(), click.button);
        // Null when the button is hidden, which fails the caller's assert.
        return button && button->isVisible() ? button : nullptr;
    }

    void expectFields(const Click& click) {
        // Defaults are overlaid by presets, then by changes, so later entries win: a preset bosshp
        // of 100 with a changed "-4900" expects "-4900".
        auto expected = defaultFieldTexts();
        for (const auto& [field, text] : click.preset)
            expected[field] = text;
        for (const auto& [field, text] : click.changed)
            expected[field] = text;
        EXPECT_EQ(fieldTexts(window()), expected);
    }

    // Every box must be application-modal and show no icon.
    static void expectPlainModalBoxes(const ModalBoxCatcher& boxes) {
        for (const CaughtBox& box : boxes.boxes()) {
            EXPECT_EQ(box.modality, Qt::ApplicationModal) << box.text.toStdString();
            // A failure report would come with the critical icon.
            EXPECT_EQ(box.icon, QMessageBox::NoIcon) << box.text.toStdString();
        }
    }
};

// Parameterised by Click and used under two names for two suites.
class MeinClickTest : public MeinPlayTest, public ::testing::WithParamInterface<Click> {};

using MeinButtonTest = MeinClickTest;

TEST_P(MeinButtonTest, ClickRunsTheButtonsCommandOnTheWindowFields) {
    const Click& click = GetParam();
    platform::PushButton* button = prepare(click);
    ASSERT_NE(button, nullptr);
    ModalBoxCatcher boxes;
    QTest::mouseClick(button, Qt::LeftButton);
    // Texts are compared as lists, so their order matters.
    EXPECT_EQ(boxes.texts(), QStringList(click.messages.begin(), click.messages.end()));
    expectPlainModalBoxes(boxes);
    expectFields(click);
    EXPECT_EQ(takePendingQuit(), std::nullopt) << "the game should go on";
}

// Every random draw returns 0.5.
const double kHalf = 0.5;
// 0.00125, which makes the boss's blow 12. By the table's numbers, a joint fight leaves the boss
// at 10000 − 5000 − 30 = 4970 and the hero at 30 − 12 = 18.
const double kBossDraw12 = fractionFor(12, 10000.0);

// clang-format off
const Click kButtonClicks[] = {
    {"PushButton1", kHalf, {}, {}, {{"isyutohp", "10000"}}},
    // Training: one message, then the hero's HP grows by half the gain.
    {"PushButton3", kHalf, {}, {"ガラハド「なかなかやるなイシュト！」"}, {{"isyutohp", "5030"}}},
    {"PushButton4", kHalf, {}, {"クレア「いくぞイシュト！」"}, {{"isyutohp", "6030"}}},
    {"PushButton8", kHalf, {}, {"ザルメク「小童には負けんぞ！」"}, {{"isyutohp", "6030"}}},
    {"PushButton10", kHalf, {}, {"ルドラ「主に話す事など無い去れ！」"}, {{"isyutohp", "5030"}}},
    {"PushButton12", kHalf, {}, {"アドン「見よ！、この筋肉美！」"}, {{"isyutohp", "4530"}}},
    {"PushButton13", kHalf, {}, {"ボインさん「ワタシ、コドモホシイネ。イシュトキョウリョクタノムネ。」"}, {{"isyutohp", "1030"}}},
    {"PushButton17", kHalf, {}, {"イシュトは鬼作の盗撮の手伝いをした！"}, {{"isyutohp", "2530"}}},
    {"PushButton20", kHalf, {}, {"リリス「ウフフイシュトにエロエロ教えてア・ゲ・ル。」"}, {{"isyutohp", "2030"}}},
    {"PushButton21", kHalf, {}, {"キハチロー「兄やん、それ毒草・・・。」"}, {{"isyutohp", "1530"}}},
    {"PushButton22", kHalf, {}, {"サキ「デート？じゃあ、仕事を手伝うごとに一回。」"}, {{"isyutohp", "1530"}}},
    // Solo fight: the hero speaks, the boss strikes for 12.
    {"PushButton5", kBossDraw12, {},
     {"イシュト「あれ？ナンパしにいく所が何でこんな所に・・・・？」", "ギルディスの攻撃！イシュト12ダメージ！"},
     {{"isyutohp", "18"}}},
    // Joint fights: the companion and the hero strike, the boss strikes back.
    {"PushButton6", kBossDraw12, {},
     {"ガラハドのアイスレクイエム！ギルディス5000ダメージ！", "イシュトの攻撃！ギルディス30ダメージ！", "ギルディスの攻撃！イシュト12ダメージ！"},
     {{"bosshp", "4970"}, {"isyutohp", "18"}}},
    {"PushButton7", kBossDraw12, {},
     {"クレアの暗勁！ギルディス4000ダメージ！", "イシュトの攻撃！ギルディス30ダメージ！", "ギルディスの攻撃！イシュト12ダメージ！"},
     {{"bosshp", "5970"}, {"isyutohp", "18"}}},
    {"PushButton9", kBossDraw12, {},
     {"ザルメクの槍術！ギルディス4000ダメージ！", "イシュトの攻撃！ギルディス30ダメージ！", "ギルディスの攻撃！イシュト12ダメージ！"},
     {{"bosshp", "5970"}, {"isyutohp", "18"}}},
    {"PushButton11", kBossDraw12, {},
     {"ルドラの邪眼！ギルディス3000ダメージ！", "イシュトの攻撃！ギルディス30ダメージ！", "ギルディスの攻撃！イシュト12ダメージ！"},
     {{"bosshp", "6970"}, {"isyutohp", "18"}}},
    {"PushButton14", kBossDraw12, {},
     {"アドンのマッスルビーム！ギルディス2500ダメージ！", "イシュトの攻撃！ギルディス30ダメージ！", "ギルディスの攻撃！イシュト12ダメージ！"},
     {{"bosshp", "7470"}, {"isyutohp", "18"}}},
    {"PushButton15", kBossDraw12, {},
     {"ボインさんの乳ビーム！ギルディス2000ダメージ！", "イシュトの攻撃！ギルディス30ダメージ！", "ギルディスの攻撃！イシュト12ダメージ！"},
     {{"bosshp", "7970"}, {"isyutohp", "18"}}},
    // Cheer fights: the companion cheers, the hero strikes k times, the boss strikes back.
    {"PushButton18", kBossDraw12, {},
     {"鬼作は秘蔵の盗撮写真を見せた！イシュトはやる気がもっさり出た！", "イシュトの攻撃！ギルディス90ダメージ！", "ギルディスの攻撃！イシュト12ダメージ！"},
     {{"bosshp", "9910"}, {"isyutohp", "18"}}},
    {"PushButton19", kBossDraw12, {},
     {"リリスはイシュトにエロエロポーズをとった！イシュトはやる気が3倍でた！", "イシュトの攻撃！ギルディス90ダメージ！", "ギルディスの攻撃！イシュト12ダメージ！"},
     {{"bosshp", "9910"}, {"isyutohp", "18"}}},
    {"PushButton23", kBossDraw12, {},
     {"キハチロー「兄やん！ガンバリー！」イシュトは攻撃力がアップした！", "イシュトの攻撃！ギルディス60ダメージ！", "ギルディスの攻撃！イシュト12ダメージ！"},
     {{"bosshp", "9940"}, {"isyutohp", "18"}}},
    {"PushButton24", kBossDraw12, {},
     {"サキ「イシュトー！頑張らないとすりつぶすわよ！」イシュトはやる気が2倍でた！", "イシュトの攻撃！ギルディス60ダメージ！", "ギルディスの攻撃！イシュト12ダメージ！"},
     {{"bosshp", "9940"}, {"isyutohp", "18"}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(AllButtons, MeinButtonTest, ::testing::ValuesIn(kButtonClicks),
                         [](const auto& info) { return std::string(info.param.button); });

// A companion name as long as a player may paste, in a training message.
struct LongName {
    const char* what;
    QString unit;
    // The name's length in characters; the unit repeats until it reaches at least this.
    qsizetype length;
    bool whole; // the box shows the whole message, not its start and end
};

void PrintTo(const LongName& name, std::ostream* out) {
    *out << name.what;
}

class MeinLongNameTest : public MeinTest, public ::testing::WithParamInterface<LongName> {};

TEST_P(MeinLongNameTest, TrainingMessageFitsTheScreenWithTheWholeName) {
    QString name;
    // A 4-character unit reaches 6000 in 1500 steps, and "x" reaches 2000 exactly.
    while (name.size() < GetParam().length)
        name += GetParam().unit;
    // The same draws as the training rows of the button table.
    platform::setRandomSource([] { return kHalf; });
    fieldOf(window(), "TextField2")->SetText(name);
    showPage(window(), 2);
    auto* button = mein::Accessor<platform::PushButton>(window(), "PushButton3");
    ASSERT_TRUE(button && button->isVisible());
    MessageBoxReader boxes;
    QTest::mouseClick(button, Qt::LeftButton);
    // A training click shows exactly one box.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const ReadBox& box = boxes.boxes().front();
    const QString message = name + QStringLiteral("「なかなかやるなイシュト！」");
    // Sizes are checked first and contents with EXPECT_TRUE, so a failure prints lengths instead
    // of thousands of characters.
    ASSERT_EQ(box.text.size(), message.size());
    EXPECT_TRUE(box.text == message);
    EXPECT_TRUE(box.onScreen()) << box.frame.height() << " px high";
    EXPECT_TRUE(box.readable);
    EXPECT_TRUE(box.dismissed);
    // Either the whole message is shown, or only its start and end are checked; an empty mismatch
    // text means they match.
    if (GetParam().whole)
        EXPECT_TRUE(box.shown == message);
    else
        EXPECT_EQ(startAndEndMismatch(box.shown, message), "");
    // A long name leaves the outcome the same as in the button table.
    EXPECT_EQ(fieldOf(window(), "isyutohp")->text(), QStringLiteral("5030"));
}

INSTANTIATE_TEST_SUITE_P(Names, MeinLongNameTest,
                         ::testing::Values(LongName{"Kana6000", QStringLiteral("ガラハド"), 6000,
                                                    true},
                                           LongName{"Latin2000", QStringLiteral("x"), 2000, true},
                                           LongName{"FieldLimit", QStringLiteral("ガラハド"),
                                                    platform::kTextCeiling, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// Unbroken names as long as a field holds, typed before "VSボス": every box of
// the joint fight quotes one or two of them, and each opens at once whatever
// the names' length (it shows the start and end of its message), and Ctrl+C
// in it copies the whole message.
struct LongNameFight {
    const char* what;
    std::map<std::string, QString> names; // hero, boss and companion fields
};

void PrintTo(const LongNameFight& fight, std::ostream* out) {
    *out << fight.what;
}

class MeinLongNameFightTest : public MeinPlayTest,
                              public ::testing::WithParamInterface<LongNameFight> {};

// 100000 characters with no space where a line could break.
const QString kUnbroken100k = QString(100'000, QLatin1Char('N'));

TEST_P(MeinLongNameFightTest, EveryBoxOpensAtOnceAndCopiesTheWholeMessage) {
    // Replaces the default names in the expected messages with the parameter's, only for fields it
    // sets: with only TextField2 set, only the companion's name changes.
    const auto named = [&](QString message) {
        const std::map<std::string, QString>& names = GetParam().names;
        for (const auto& [field, shipped] :
             {std::pair{"TextField1", "イシュト"}, std::pair{"TextField3", "ギルディス"},
              std::pair{"TextField2", "ガラハド"}})
            if (names.count(field))
                message.replace(QString::fromUtf8(shipped), names.at(field));
        return message;
    };
    // The button table's PushButton6 row, with the long names preset.
    Click click{"PushButton6",
                kBossDraw12,
                GetParam().names,
                {named("ガラハドのアイスレクイエム！ギルディス5000ダメージ！"),
                 named("イシュトの攻撃！ギルディス30ダメージ！"),
                 named("ギルディスの攻撃！イシュト12ダメージ！")},
                {{"bosshp", "4970"}, {"isyutohp", "18"}}};
    platform::PushButton* button = prepare(click);
    ASSERT_NE(button, nullptr);
    // Presses Ctrl+C in every box to read what it copies.
    MessageBoxReader boxes(MessageBoxReader::Keys::CtrlC);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(button, Qt::LeftButton);
    // A hang guard only, far above what the boxes need: what they show is
    // bounded below.
    EXPECT_LT(clock.elapsed(), 20'000);
    ASSERT_EQ(boxes.boxes().size(), click.messages.size());
    for (std::size_t i = 0; i < click.messages.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1));
        const ReadBox& box = boxes.boxes()[i];
        const QString& message = click.messages[i];
        ASSERT_EQ(box.text.size(), message.size());
        EXPECT_TRUE(box.text == message);
        // Messages over the cap are shown as start and end only; shorter ones are shown whole.
        if (message.size() > platform::kMessageBoxMostShownCharacters) {
            EXPECT_EQ(startAndEndMismatch(box.shown, message), "");
        } else {
            EXPECT_TRUE(box.shown == message);
        }
        // The copy is the whole message, whatever the box shows.
        ASSERT_EQ(box.copied.size(), message.size());
        EXPECT_TRUE(box.copied == message);
        EXPECT_TRUE(box.onScreen());
        EXPECT_TRUE(box.readable);
        EXPECT_TRUE(box.dismissed);
    }
    // The names stay as preset, and the HP fields change as in the table.
    expectFields(click);
}

INSTANTIATE_TEST_SUITE_P(Names, MeinLongNameFightTest,
                         ::testing::Values(LongNameFight{"Companion",
                                                         {{"TextField2", kUnbroken100k}}},
                                           LongNameFight{"Everyone",
                                                         {{"TextField1", kUnbroken100k},
                                                          {"TextField3", kUnbroken100k},
                                                          {"TextField2", kUnbroken100k}}}),
                         [](const auto& info) { return std::string(info.param.what); });

// A narration may quote more than a field holds: the window's box takes any
// text.
TEST_F(MeinTest, ANarrationOfAMillionUnbrokenCharactersOpensAtOnceAndCopiesWhole) {
    // One million characters plus a suffix, far beyond what any field holds.
    const QString message = QString(1'000'000, QLatin1Char('N')) + QStringLiteral("VSボス");
    MessageBoxReader boxes(MessageBoxReader::Keys::CtrlC);
    QElapsedTimer clock;
    clock.start();
    // Calls the box directly through the window's GameWindow base.
    static_cast<battle::GameWindow*>(window())->msgBox(message);
    // A hang guard only, far above what the box needs: what it shows is
    // bounded below.
    EXPECT_LT(clock.elapsed(), 20'000);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const ReadBox& box = boxes.boxes().front();
    ASSERT_EQ(box.text.size(), message.size());
    EXPECT_TRUE(box.text == message);
    // What the box lays out is bounded, however long the message.
    EXPECT_LT(box.shown.size(), 2 * platform::kMessageBoxMostShownCharacters);
    EXPECT_EQ(startAndEndMismatch(box.shown, message), "");
    ASSERT_EQ(box.copied.size(), message.size());
    EXPECT_TRUE(box.copied == message);
    EXPECT_EQ(box.parent, window());
    EXPECT_TRUE(box.onScreen());
    EXPECT_TRUE(box.readable);
    EXPECT_TRUE(box.dismissed);
}

// --- The window the boxes show over ----------------------------------------------

// Once the first box of a click is dismissed, the game window stops being
// the active one: another top-level window becomes it, or none is.
class DeactivatingReader : public MessageBoxReader {
public:
    // The window to activate after the first box, or null to leave none active.
    explicit DeactivatingReader(QWidget* activated) : activated_(activated) {}

    // The active window once the first box was dismissed.
    const QWidget* activeAfterFirst() const { return activeAfterFirst_; }

protected:
    // Acts only when the first box has just been dismissed, after the base class has recorded it.
    void clicked(bool closed) override {
        MessageBoxReader::clicked(closed);
        if (boxes().size() != 1)
            return;
        if (activated_) {
            activated_->activateWindow();
            // If activation does not take, activeAfterFirst_ stays null, and the test's check
            // against the other window fails.
            if (!QTest::qWaitForWindowActive(activated_))
                return;
        } else {
            QApplication::setActiveWindow(nullptr);
        }
        activeAfterFirst_ = QApplication::activeWindow();
    }

private:
    QWidget* activated_;
    const QWidget* activeAfterFirst_ = nullptr;
};

class MeinBoxPlaceTest : public MeinPlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(MeinBoxPlaceTest, EveryNarrationBoxOfAClickShowsOverTheGameWindow) {
    const bool anotherWindow = GetParam();
    QWidget other;
    // A second top-level window away from the game window, which the boxes must not centre on.
    other.setGeometry(560, 620, 200, 120);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    // The window's centre must be over 100 px from the screen's, so a box centred on the screen
    // would fail the 8 px check below.
    const QPoint middle = window()->screen()->geometry().center();
    ASSERT_GT((window()->geometry().center() - middle).manhattanLength(), 100)
        << "the screen's middle would not tell the window's from the screen's";

    // Index 12 is the PushButton6 row, asserted in case the table's order changes.
    const Click& joint = kButtonClicks[12];
    ASSERT_STREQ(joint.button, "PushButton6");
    platform::PushButton* button = prepare(joint);
    ASSERT_NE(button, nullptr);
    DeactivatingReader boxes(anotherWindow ? &other : nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(boxes.boxes().size(), 3u);
    EXPECT_NE(boxes.activeAfterFirst(), window());
    EXPECT_EQ(boxes.activeAfterFirst(), anotherWindow ? &other : nullptr);
    for (std::size_t i = 0; i < boxes.boxes().size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i + 1));
        const ReadBox& box = boxes.boxes()[i];
        EXPECT_TRUE(box.text == joint.messages[i]);
        EXPECT_EQ(box.parent, window());
        // Each box, including those shown after deactivation, is centred within 8 px (Manhattan)
        // of the game window.
        const QPoint offset = box.frame.center() - window()->geometry().center();
        EXPECT_LE(offset.manhattanLength(), 8) << offset.x() << ", " << offset.y();
    }
    expectFields(joint);
}

INSTANTIATE_TEST_SUITE_P(Deactivated, MeinBoxPlaceTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "AnotherWindowActive" : "NoWindowActive");
});

// Both lists are sorted, so order does not matter, while a duplicate or missing button shows as a
// mismatch.
TEST(MeinButtonTable, CoversEveryPushButtonOnce) {
    std::vector<std::string> inTable;
    for (const Click& click : kButtonClicks)
        inTable.emplace_back(click.button);
    std::sort(inTable.begin(), inTable.end());
    std::vector<std::string> buttons;
    for (const ControlRow& row : window::controlTable())
        if (row.controlClass == ControlClass::PushButton)
            buttons.emplace_back(row.name);
    std::sort(buttons.begin(), buttons.end());
    EXPECT_EQ(inTable, buttons);
}

using MeinGameEndTest = MeinClickTest;

// The click runs inside the game's own event loop, which the end of the game
// must end with exit code 0 once the last message is dismissed.
TEST_P(MeinGameEndTest, ClickEndsTheGameAndTheEventLoopWithZero) {
    // In kGameEnds, 100 − 5000 = −4900 fells the boss before the hero strikes, and a blow of 4321
    // against a hero at 30 gives 30 − 4321 = −4291.
    const Click& click = GetParam();
    // A QPointer, so the posted step finds null instead of a deleted button.
    QPointer<platform::PushButton> button = prepare(click);
    ASSERT_NE(button, nullptr);
    ModalBoxCatcher boxes;
    // The game's end must end the loop with 0 before the guard's kLoopHung.
    EXPECT_EQ(runEventLoopWith([button] { QTest::mouseClick(button, Qt::LeftButton); }), 0);
    EXPECT_EQ(boxes.texts(), QStringList(click.messages.begin(), click.messages.end()));
    expectPlainModalBoxes(boxes);
    expectFields(click);
}

// clang-format off
const Click kGameEnds[] = {
    // The companion's blow fells the boss: the hero neither strikes nor is struck.
    {"PushButton6", kBossDraw12, {{"bosshp", "100"}},
     {"ガラハドのアイスレクイエム！ギルディス5000ダメージ！", "ギルディスを倒した！"},
     {{"bosshp", "-4900"}}},
    // The boss's blow fells the hero on the solo page.
    {"PushButton5", fractionFor(4321, 10000.0), {},
     {"イシュト「あれ？ナンパしにいく所が何でこんな所に・・・・？」", "ギルディスの攻撃！イシュト4321ダメージ！", "やられてしまった・・・・。"},
     {{"isyutohp", "-4291"}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(BossAndHero, MeinGameEndTest, ::testing::ValuesIn(kGameEnds),
                         [](const auto& info) { return std::string(info.param.button); });

// --- Pictures --------------------------------------------------------------------

// The window built over a resources folder that lacks one picture file.
class MeinMissingPictureTest : public GuiTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Copies every shipped file except the parameter's picture to a temporary folder, points
    // resources there, and clears the picture cache so the missing file is noticed.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(GuiTest::SetUp());
        ASSERT_TRUE(dir_.isValid());
        // The shipped folder is found relative to the test binary's folder.
        const QDir shipped(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../Resources"));
        ASSERT_TRUE(shipped.exists()) << shipped.path().toStdString();
        for (const QString& file : shipped.entryList(QDir::Files)) {
            if (file != QString::fromLatin1(GetParam()) + QStringLiteral(".jpg")) {
                ASSERT_TRUE(QFile::copy(shipped.filePath(file), dir_.filePath(file)));
            }
        }
        platform::SetApplicationBundleResourcesForTesting(dir_.path());
        window::pictures::resetPictureItemsForTesting();
    }

    // Restores the real resources and clears the cache again, so later tests load the shipped
    // pictures.
    void TearDown() override {
        GuiTest::TearDown();
        platform::SetApplicationBundleResourcesForTesting(std::nullopt);
        window::pictures::resetPictureItemsForTesting();
    }

    QTemporaryDir dir_;
};

TEST_P(MeinMissingPictureTest, LeavesOnlyItsWellEmptyAndBuildsEverythingElse) {
    ModalBoxCatcher boxes;
    // This fixture has no window of its own, so the test builds one here.
    mein* window = mein::implicitInstance();
    ASSERT_NE(window, nullptr);
    // A missing picture raises no box.
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(window->controls().size(), 100u);
    EXPECT_EQ(bindingCount(window), 23);
    EXPECT_EQ(window->creationLookups(), 231);
    for (const ControlRow& row : window::controlTable()) {
        if (row.controlClass != ControlClass::ImageWell)
            continue;
        SCOPED_TRACE(std::string(row.name));
        const auto image = mein::Accessor<platform::ImageWell>(window, row.name)->Image();
        // Only wells that name the missing picture are left without an image.
        EXPECT_EQ(image == nullptr, row.picture == GetParam());
    }
}

// One run per picture file.
INSTANTIATE_TEST_SUITE_P(EachPicture, MeinMissingPictureTest,
                         ::testing::Values("isyuto", "girudesu", "garahad", "kurea", "zarumek",
                                           "rudora", "adon", "boinsan", "kisaku", "ririsu",
                                           "kihatiroo", "saki"));

} // namespace
