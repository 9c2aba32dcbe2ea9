#pragma once
// A long random session on the real window, as a player would play it:
// clicks on the push buttons of every page (turning to the page first),
// texts typed into the text fields, Edit menu commands through the menu
// bar's actions, page turns, now and then the quit item. Every step is
// predicted first (ModelWindow) and checked after: the texts of all text
// fields, the message boxes shown, the draws taken, the quit request, no
// modal window left, the pages showing only their own controls. A game that
// ends starts a fresh window, as a new run of the program would. The last
// window stays open for the test's fixture (GuiTest) to delete.
#include "ModelWindow.h"

#include "support/ModalBoxCatcher.h"

#include <QRandomGenerator>
#include <QString>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class TabPanel;
class TextField;
} // namespace platform

namespace window {
class mein;
struct ControlRow;
} // namespace window

class QAction;

class Session {
public:
    explicit Session(quint64 seed);

    // Plays up to `actions` steps; stops at the first step that fails.
    void play(long actions);

    long actionsPlayed() const { return played_; }
    int gamesEnded() const { return gamesEnded_; }
    int clicks() const { return clicks_; }
    int messagesSeen() const { return messagesSeen_; }

private:
    struct Key; // one key event to type

    void clickButton();
    void typeIntoField();
    void editCommand();
    void turnPage();
    void quitFromMenu();

    void openWindow();
    void activate();
    void turnTo(int page);
    platform::TextField* focusField(const window::ControlRow& row);
    QAction* menuAction(const char* itemName) const;
    std::vector<Key> randomText();
    void typeKey(platform::TextField* field, FieldModel& model, const Key& key);

    // The checks after every step; `expectedQuit` is the exit code the step
    // must have asked for, if any.
    void check(const QStringList& expectedMessages, std::optional<int> expectedQuit);
    void checkPages();
    void note(std::string step);
    std::string recentSteps() const;

    QRandomGenerator random_;
    ModalBoxCatcher boxes_;
    ModelWindow model_;
    window::mein* window_ = nullptr;
    QString clipboard_;
    std::deque<std::string> recent_;
    long played_ = 0;
    int gamesEnded_ = 0;
    int clicks_ = 0;
    int messagesSeen_ = 0;
};
