/*
 * Drives the real mein window with random steps taken from one seeded generator, so that a seed
 * replays a whole session. In play each step is picked by weight, predicted on the ModelWindow
 * where it changes anything, done through Qt test events or menu actions, and then verified by
 * check. check collects the message boxes that were caught, takes any pending quit, compares every
 * text field with its model, and replaces the window once the game has quit. clipboard_ follows
 * the system clipboard as the models cut, copy and paste, and recent_ keeps the last steps for the
 * failure report.
 */
#include "Session.h"

#include "battle/Commands.h"
#include "platform/MenuBar.h"
#include "platform/MenuBarView.h"
#include "platform/PushButton.h"
#include "platform/TabPanel.h"
#include "platform/TextField.h"
#include "platform/core/Random.h"
#include "platform/core/Utf8.h"
#include "window/ControlTable.h"
#include "window/mein.h"

#include "support/EventLoopRunner.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <limits>

// Readable texts in failure messages (found by argument-dependent lookup).
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
// Prints a list as { "a", "b" }, each item through the QString overload above; an empty list
// prints as { }.
void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << "{";
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *os << (i ? ", " : " ");
        PrintTo(texts[i], os);
    }
    *os << " }";
}

namespace {

using platform::ControlClass;
using window::ControlRow;

using platform::qs;

// A text longer than 60 characters is cut to its first 60 and followed by its full length, so a
// 200-character entry prints as its start and then …(200); notes and failure messages stay
// readable.
std::string show(const QString& text) {
    constexpr qsizetype kShown = 60;
    return (text.size() > kShown ? text.left(kShown) + QStringLiteral("…(%1)").arg(text.size())
                                 : text)
        .toStdString();
}

// Pointers into the control table, in table order; the callers keep the result in statics built on
// first use.
std::vector<const ControlRow*> rowsOf(ControlClass controlClass) {
    std::vector<const ControlRow*> rows;
    for (const ControlRow& row : window::controlTable()) {
        if (row.controlClass == controlClass)
            rows.push_back(&row);
    }
    return rows;
}

// Plain decimal text of a 32-bit value, as the rules write HP values.
bool isPlainDecimal(const QString& text) {
    // A text that parses but is written another way, such as "+7" or "-0", fails because
    // QString::number does not give the same text back.
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok && value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max() && QString::number(value) == text;
}

// Texts the player may type, beside random names and numbers.
const std::array<QString, 30> kOddTexts = {
    QStringLiteral("nan"),         QStringLiteral("NaN"),
    QStringLiteral("inf"),         QStringLiteral("-inf"),
    QStringLiteral("1e999"),       QStringLiteral("-1e999"),
    QStringLiteral("1e-400"),      QStringLiteral("-2147483649"),
    QStringLiteral("-2147483648"), QStringLiteral("2147483647"),
    QStringLiteral("2147483648"),  QStringLiteral("4294967296"),
    QStringLiteral("0x10"),        QStringLiteral(" 12 "),
    QStringLiteral("12abc"),       QStringLiteral("2.5"),
    QStringLiteral("-0"),          QStringLiteral("+7"),
    QStringLiteral(".5"),          QStringLiteral("0"),
    QStringLiteral("1"),           QStringLiteral("３０"),
    QStringLiteral("－１２"),      QStringLiteral("１ｅ５"),
    QStringLiteral("９９９９９"),  QStringLiteral("😀"),
    QStringLiteral("👍🏽"),    QStringLiteral("👨‍👩‍👧"),
    QStringLiteral("🇯🇵"),          QStringLiteral("名前\u2028改行"),
};

// Control characters, each typed as a key of its own.
const std::array<QString, 8> kControlTexts = {
    QStringLiteral("\x01"),   QStringLiteral("\t"),   QStringLiteral("\n"),
    QStringLiteral("\x1b"),   QStringLiteral("\x7f"), QStringLiteral("\x08"),
    QStringLiteral("\u0085"), QString(QChar(0)),
};

// randomName picks from this by UTF-16 unit, so each character here has to be a single unit.
const QString kNameCharacters = QStringLiteral(
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -_.,!?"
    "あいうえおかきくけこさしすせそたちつてとアイウエオカキクケコ勇者魔王竜剣！・。ー");

} // namespace

// kind decides how typeKey sends the key to the widget; text is what the model is told was typed,
// empty for Backspace.
struct Session::Key {
    enum Kind { Ascii, Text, Return, Escape, Backspace } kind;
    QString text;
};

// The seed fixes every later random choice. The clipboard is cleared so that it matches
// clipboard_, which starts empty and is compared after each Edit command.
Session::Session(quint64 seed) : random_(seed) {
    QGuiApplication::clipboard()->clear();
    openWindow();
}

// Resetting the model makes the prediction start from the texts of the window that was just
// opened. A null window makes the assertion return early with a fatal failure, and play stops on
// it.
void Session::openWindow() {
    window_ = window::mein::implicitInstance();
    ASSERT_NE(window_, nullptr);
    // The player works in the active window: focus, and with it the Edit
    // menu's state, follows clicks only there.
    model_.reset();
    activate();
}

void Session::activate() {
    // The player works in the active window: focus, and with it the Edit
    // menu's state, follows clicks only there. A window manager gives the
    // activation back when a message box closes; the offscreen platform
    // does not, so the session does.
    if (QApplication::activeWindow() == window_)
        return;
    window_->activateWindow();
    // If the window never becomes active, the assertion fails and play stops at this step.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
}

// Each note carries the step number; once a 13th note arrives the oldest is dropped.
void Session::note(std::string step) {
    recent_.push_back(std::to_string(played_) + ": " + std::move(step));
    if (recent_.size() > 12)
        recent_.pop_front();
}

std::string Session::recentSteps() const {
    std::string steps;
    for (const std::string& step : recent_)
        steps += "  " + step + "\n";
    return steps;
}

// pick lies in 0..99: 0–35 click (36%), 36–67 type (32%), 68–85 Edit command (18%), 86–98 page
// turn (13%), 99 quit (1%). played_ keeps the number of the failing step, so actionsPlayed reports
// where the session stopped.
void Session::play(long actions) {
    for (played_ = 0; played_ < actions; ++played_) {
        const int pick = static_cast<int>(random_.bounded(100));
        activate();
        if (pick < 36)
            clickButton();
        else if (pick < 68)
            typeIntoField();
        else if (pick < 86)
            editCommand();
        else if (pick < 99)
            turnPage();
        else
            quitFromMenu();
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "the session failed at step " << played_ << "; the last steps:\n"
                          << recentSteps();
            return;
        }
    }
}

// Page 0 marks controls that are shown on every page. Other pages are 1-based and tab indices
// 0-based, so page 3 is tab 2. The turn is a mouse click on the tab, as a player would make it.
void Session::turnTo(int page) {
    if (page == 0)
        return;
    auto* panel =
        dynamic_cast<platform::TabPanel*>(window_->ControlByName(QStringLiteral("TabPanel1")));
    ASSERT_NE(panel, nullptr);
    const int index = page - 1;
    if (panel->currentIndex() == index)
        return;
    QTabBar* bar = panel->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(panel->currentIndex(), index) << "a click on tab " << index << " did not turn to it";
}

void Session::turnPage() {
    // bounded(11) gives 0..10, so pages 1..11. A turn writes no field, so check expects no message
    // and no quit.
    const int page = 1 + static_cast<int>(random_.bounded(11));
    note("turn to page " + std::to_string(page));
    turnTo(page);
    checkPages();
    check({}, std::nullopt);
}

void Session::checkPages() {
    auto* panel =
        dynamic_cast<platform::TabPanel*>(window_->ControlByName(QStringLiteral("TabPanel1")));
    ASSERT_NE(panel, nullptr);
    for (const ControlRow& row : window::controlTable()) {
        const auto* widget = dynamic_cast<const QWidget*>(window_->ControlByName(qs(row.name)));
        ASSERT_NE(widget, nullptr) << row.name;
        // A row of page 4 must be visible just while tab index 3 is in front; a row of page 0 must
        // always be visible.
        const bool shown = row.page == 0 || row.page - 1 == panel->currentIndex();
        EXPECT_EQ(widget->isVisible(), shown)
            << row.name << " on page " << row.page << " with page " << panel->currentIndex() + 1
            << " in front";
    }
}

void Session::clickButton() {
    static const std::vector<const ControlRow*> buttons = rowsOf(ControlClass::PushButton);
    const ControlRow& row = *buttons[random_.bounded(static_cast<quint32>(buttons.size()))];
    note("click " + std::string(row.name));
    turnTo(row.page);
    // An assertion inside turnTo only returns from turnTo, so the caller has to look for the fatal
    // failure itself.
    if (::testing::Test::HasFatalFailure())
        return;
    auto* button = dynamic_cast<platform::PushButton*>(window_->ControlByName(qs(row.name)));
    ASSERT_NE(button, nullptr) << row.name;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << row.name << " cannot be clicked";

    // The command the window bound the button to, found by the same name.
    const battle::Command* command = battle::findCommand(window::handlerName(row));
    ASSERT_NE(command, nullptr) << row.name;

    // The same fractions for the prediction and for the real click.
    std::vector<double> fractions(4);
    for (double& fraction : fractions)
        fraction = random_.generateDouble();
    model_.startCommand(fractions);
    battle::run(*command, model_);

    std::size_t realDraws = 0;
    // Past the fourth draw the real window gets 0.0 while the count still rises, so realDraws then
    // differs from the model's count and the comparison below fails.
    platform::setRandomSource([&fractions, &realDraws] {
        return realDraws < fractions.size() ? fractions[realDraws++] : (++realDraws, 0.0);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    platform::setRandomSource({});
    ++clicks_;

    EXPECT_EQ(realDraws, model_.drawsTaken()) << "draws taken by " << row.name;
    check(model_.messages(), model_.quitCode());
}

// Returns null when the page turn failed fatally or the control is no TextField. Focus is checked
// because the typed keys and the Edit menu's state follow the focused widget.
platform::TextField* Session::focusField(const ControlRow& row) {
    turnTo(row.page);
    if (::testing::Test::HasFatalFailure())
        return nullptr;
    auto* field = dynamic_cast<platform::TextField*>(window_->ControlByName(qs(row.name)));
    EXPECT_NE(field, nullptr) << row.name;
    if (!field)
        return nullptr;
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(window_->focusWidget(), field) << "a click into " << row.name << " did not focus it";
    return field;
}

// bounded(9) picks among: 0 a lone Backspace; 1 a long name sent in chunks; 2–3 an odd text; 4 one
// to four Return, Escape or control keys; 5–6 an HP number; 7 a name of 1–12 characters; 8 a name
// with a control character inside.
std::vector<Session::Key> Session::randomText() {
    std::vector<Key> keys;
    auto typeText = [&keys](const QString& text) {
        // One key per character, a surrogate pair as one.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // A high surrogate followed by another unit goes as one Text key carrying both units.
            // Printable ASCII 0x20–0x7e becomes Ascii key clicks, and everything else, control or
            // non-ASCII, becomes Text.
            if (c.isHighSurrogate() && i + 1 < text.size()) {
                keys.push_back({Key::Text, text.mid(i, 2)});
                ++i;
            } else if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
                keys.push_back({Key::Ascii, QString(c)});
            } else {
                keys.push_back({Key::Text, QString(c)});
            }
        }
    };
    auto randomName = [this](int length) {
        QString name;
        for (int i = 0; i < length; ++i)
            name += kNameCharacters[random_.bounded(static_cast<quint32>(kNameCharacters.size()))];
        return name;
    };
    switch (random_.bounded(9)) {
    case 0: // nothing: the selection (if any) is only deleted
        keys.push_back({Key::Backspace, {}});
        break;
    case 1: { // very long, in chunks as an input method commits them
        // Example: length 200 gives 201 characters with the L, sent as chunks of 64, 64, 64 and 9;
        // the most is 1500 characters.
        const int length = 200 + static_cast<int>(random_.bounded(1300));
        const QString text = randomName(length).prepend(QLatin1Char('L'));
        for (qsizetype i = 0; i < text.size(); i += 64)
            keys.push_back({Key::Text, text.mid(i, 64)});
        break;
    }
    case 2:
    case 3:
        typeText(kOddTexts[random_.bounded(static_cast<quint32>(kOddTexts.size()))]);
        break;
    case 4: // control characters and the keys that end or cancel an entry
        for (int i = 0, n = 1 + static_cast<int>(random_.bounded(4)); i < n; ++i) {
            switch (random_.bounded(3)) {
            case 0:
                keys.push_back({Key::Return, QStringLiteral("\r")});
                break;
            case 1:
                keys.push_back({Key::Escape, QStringLiteral("\x1b")});
                break;
            default:
                keys.push_back(
                    {Key::Text,
                     kControlTexts[random_.bounded(static_cast<quint32>(kControlTexts.size()))]});
            }
        }
        break;
    case 5:
    case 6: // an HP value that makes fights end sooner or later
        // bounded(20100) gives 0..20099, so HP texts run from -100 to 19999.
        typeText(QString::number(static_cast<int>(random_.bounded(20100)) - 100));
        break;
    case 7:
        typeText(randomName(1 + static_cast<int>(random_.bounded(12))));
        break;
    default: // a name with a control character inside
        typeText(randomName(3) +
                 kControlTexts[random_.bounded(static_cast<quint32>(kControlTexts.size()))] +
                 randomName(2));
        break;
    }
    return keys;
}

// Each key goes to the real field and its text to the model, which decides what the field must
// then hold. Return and Escape carry "\r" and "\x1b" so that the model sees them as typed text.
void Session::typeKey(platform::TextField* field, FieldModel& model, const Key& key) {
    switch (key.kind) {
    case Key::Ascii:
        QTest::keyClick(field, key.text.front().toLatin1());
        model.typeKeyText(key.text);
        break;
    case Key::Text:
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, key.text, Qt::NoModifier);
        model.typeKeyText(key.text);
        break;
    case Key::Return:
        QTest::keyClick(field, Qt::Key_Return);
        model.typeKeyText(key.text);
        break;
    case Key::Escape:
        QTest::keyClick(field, Qt::Key_Escape);
        model.typeKeyText(key.text);
        break;
    case Key::Backspace:
        QTest::keyClick(field, Qt::Key_Backspace);
        model.backspace();
        break;
    }
}

// typed counts the UTF-16 units of all keys. Replacing is picked half the time and forced when
// appending would pass 20000 units: a 19990-unit text with 15 typed units gets replaced. The note
// is written before acting, so a failure's report includes this step.
void Session::typeIntoField() {
    static const std::vector<const ControlRow*> fields = rowsOf(ControlClass::TextField);
    const ControlRow& row = *fields[random_.bounded(static_cast<quint32>(fields.size()))];
    const std::vector<Key> keys = randomText();
    FieldModel& model = model_.field(qs(row.name));
    qsizetype typed = 0;
    for (const Key& key : keys)
        typed += key.text.size();
    // Replace the text, or add to it while it stays short enough to keep a
    // long session quick.
    const bool replace = random_.bounded(2) == 0 || model.text().size() + typed > 20000;
    QString all;
    for (const Key& key : keys)
        all += key.text;
    note(std::string(replace ? "replace " : "append to ") + std::string(row.name) + " with " +
         show(all));

    platform::TextField* field = focusField(row);
    if (!field)
        return;
    if (replace) {
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        model.selectAll();
    } else {
        QTest::keyClick(field, Qt::Key_End);
        model.caretToEnd();
    }
    for (const Key& key : keys)
        typeKey(field, model, key);
    check({}, std::nullopt);
}

// Finds the item by name, then the QAction that the menu bar view made for it. Either one missing
// adds a nonfatal failure and returns null, and the callers then skip the trigger.
QAction* Session::menuAction(const char* itemName) const {
    const std::shared_ptr<platform::MenuItem> item =
        window_->MenuBar()->Lookup(QString::fromLatin1(itemName));
    EXPECT_NE(item, nullptr) << itemName;
    QAction* action =
        item && window_->menuBarView() ? window_->menuBarView()->actionFor(item.get()) : nullptr;
    EXPECT_NE(action, nullptr) << "no action on the menu bar for " << itemName;
    return action;
}

void Session::editCommand() {
    static const std::vector<const ControlRow*> fields = rowsOf(ControlClass::TextField);
    static const std::array<const char*, 6> commands = {"EditUndo",  "EditCut",   "EditCopy",
                                                        "EditPaste", "EditClear", "EditSelectAll"};
    const ControlRow& row = *fields[random_.bounded(static_cast<quint32>(fields.size()))];
    const std::string command = commands[random_.bounded(static_cast<quint32>(commands.size()))];
    FieldModel& model = model_.field(qs(row.name));
    // A paste at the end keeps the field short enough for a quick session.
    const bool selectAll =
        random_.bounded(2) == 0 ||
        (command == "EditPaste" && model.text().size() + clipboard_.size() > 20000);
    note(command + " on " + std::string(row.name) +
         (selectAll ? ", all selected" : ", caret at end"));

    platform::TextField* field = focusField(row);
    if (!field)
        return;
    // The menu's state follows focus, selection and clipboard as the events
    // of those changes arrive.
    auto choose = [this](const char* item) {
        QCoreApplication::sendPostedEvents();
        if (QAction* action = menuAction(item))
            action->trigger();
    };
    if (selectAll) {
        choose("EditSelectAll");
        model.selectAll();
    } else {
        QTest::keyClick(field, Qt::Key_End);
        model.caretToEnd();
    }
    // Only Select All on a non-empty text leaves a selection; End leaves none.
    EXPECT_EQ(field->hasSelectedText(), selectAll && !model.text().isEmpty())
        << "selection before " << command;

    choose(command.c_str());
    // Undo is not predicted. The real field's text is taken and must be accepted by adoptUndone.
    if (command == "EditUndo") {
        EXPECT_TRUE(model.adoptUndone(field->text()))
            << "after Undo " << row.name << " holds " << show(field->text())
            << ", which it never held since the rules last wrote it";
    } else if (command == "EditCut") {
        model.cut(clipboard_);
    } else if (command == "EditCopy") {
        model.copy(clipboard_);
    } else if (command == "EditPaste") {
        model.paste(clipboard_);
    } else if (command == "EditClear") {
        model.clear();
    } else {
        model.selectAll();
    }
    // clipboard_ is changed only by the model's cut and copy, so the system clipboard must match
    // it after every command.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), clipboard_) << "clipboard after " << command;
    check({}, std::nullopt);
}

void Session::quitFromMenu() {
    note("choose FileQuit");
    if (QAction* action = menuAction("FileQuit"))
        action->trigger();
    // Quit expects exit code 0 and no message box; check then opens a fresh window.
    check({}, 0);
}

// Order: first the caught boxes, then the pending quit, then every field against its model. Fields
// that the rules last wrote must also hold a plain 32-bit decimal.
void Session::check(const QStringList& expectedMessages, std::optional<int> expectedQuit) {
    const QStringList messages = boxes_.take();
    messagesSeen_ += static_cast<int>(messages.size());
    EXPECT_EQ(messages, expectedMessages) << "message boxes shown";
    EXPECT_EQ(boxes_.foreignModals(), 0) << "a modal window that is no message box";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal window was left open";

    // Taking the quit consumes it, so the next check starts with none pending.
    const std::optional<int> quit = takePendingQuit();
    EXPECT_EQ(quit, expectedQuit) << "quit request (1 is an uncaught exception)";

    for (auto& [name, model] : model_.fields()) {
        auto* field = dynamic_cast<platform::TextField*>(window_->ControlByName(name));
        ASSERT_NE(field, nullptr) << name.toStdString();
        EXPECT_EQ(field->text(), model.text()) << name.toStdString();
        if (model.writtenByRules()) {
            EXPECT_TRUE(isPlainDecimal(field->text()))
                << name.toStdString() << " written by the rules holds " << show(field->text());
        }
    }

    // The window is deleted and the deferred deletions are flushed before openWindow opens a new
    // window and resets the model to match it; gamesEnded_ counts every quit, the menu's included.
    if (quit) {
        // The game is over; the next run of the program opens a new window.
        ++gamesEnded_;
        delete window_;
        window_ = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openWindow();
    }
}
