#pragma once
// mein: the game's main window "メインページ", and its only window.
//
// How the pieces meet:
//   ControlTable   the 100 controls as data, in creation order.
//   ClassRecipes   per control class: the items of its controls' lists and
//                  the properties set in code before a list.
//   PropertyLists  the byte lists that give the window and each control its
//                  place and look.
//   mein           builds itself from these: Layout (menu bar, window list),
//                  then CreateControls, one recipe per row. Each push button's
//                  Action is bound to the row of battle's command table that
//                  has its handler name ("PushButton6_Action"), and
//                  TextField1's key presses to the key hook.
//   battle/        the rules. They see the window only as a GameWindow: the
//                  texts of the twenty game-state fields, found through the
//                  accessors by the control names battle::kFieldControls
//                  gives them, plus message boxes, draws and quit.
// A click travels: QPushButton → its delegate (holding the window weakly) →
// the battle::Command found by handler name when the button was bound →
// battle::run, which runs that row's rule on the window.
#include "battle/GameWindow.h"
#include "platform/MenuBar.h"
#include "platform/Window.h"
#include "platform/core/ClassRecord.h"
#include "platform/core/Exceptions.h"
#include "platform/core/RuntimeCheckCast.h"
#include "platform/core/Utf8.h"

#include <QString>
#include <memory>
#include <string_view>

namespace platform {
class PushButton;
class TextField;
} // namespace platform

namespace window {

struct ControlRow;

class mein : public platform::Window, public battle::GameWindow {
    Q_OBJECT
public:
    mein();
    ~mein() override;

    // The window's implicit instance: the open mein window, created (and
    // built) when none is open.
    static mein* implicitInstance();
    QString implicitName() const override;

    // The four creation batches: controls 1-30, 31-60, 61-90 and 91-100.
    void CreateControls0();
    void CreateControls1();
    void CreateControls2();
    void CreateControls3();

    // Control accessor: the control registered under the name, typed as its
    // class, looked up anew at every call. A nil window raises
    // NilObjectException before anything is looked up.
    template <class T> static T* Accessor(mein* window, std::string_view name) {
        if (!window)
            throw platform::NilObjectException("control accessor called on a nil window");
        return platform::RuntimeCheckCast<T>(window->ControlByName(platform::qs(name)));
    }
    // Menu-item accessor: the item of that name anywhere on the window's menu
    // bar. A window without a menu bar raises NilObjectException.
    template <class T> std::shared_ptr<T> MenuItemAccessor(std::string_view name) const {
        const auto bar = MenuBar();
        if (!bar)
            throw platform::NilObjectException("the window has no menu bar");
        return platform::RuntimeCheckCast<T>(bar->Lookup(platform::qs(name)));
    }

    // The key hook of the hero's name field; lets every key through.
    bool TextField1_KeyDown(platform::TextField* field, const QString& key);

    // The class's description: its own methods in class-table order (window
    // hooks, batches, 100 control accessors, 23 handlers, 11 menu-item
    // accessors) and its window hook table.
    static const platform::ClassRecord& classRecord();

    // How many lookups by name the creation recipe made (one per access).
    int creationLookups() const { return creationLookups_; }

protected:
    void Layout() override;
    void CreateControls() override;

private:
    // battle::GameWindow: the rules' only way into the window.
    QString text(battle::Field field) override;
    void setText(battle::Field field, const QString& text) override;
    void msgBox(const QString& text) override;
    double rnd() override;
    void quit(int exitCode) override;

    void createRows(int first, int last);
    void createControl(const ControlRow& row);
    void bindHandler(const ControlRow& row);
    template <class T> T* lookup(const ControlRow& row);
    platform::TextField* field(battle::Field field);

    int creationLookups_ = 0;
};

} // namespace window
