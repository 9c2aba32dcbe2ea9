/*
 * Implements the main window. It builds itself from ControlTable, ClassRecipes and PropertyLists,
 * binds its buttons and TextField1 to handlers, and gives battle's rules their GameWindow
 * operations. Layout sets the menu bar and applies the window list; CreateControls then creates
 * all rows in creation order, in four batches. During creation, every access to a control goes
 * through lookup, which finds it again by name and counts the lookup. classRecord describes the
 * class's methods and window hooks, built once from the same table.
 */
#include "window/mein.h"

#include "battle/Commands.h"
#include "menubar/MenuBar1.h"
#include "platform/ControlClasses.h"
#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/PushButton.h"
#include "platform/Runtime.h"
#include "platform/TextField.h"
#include "platform/core/PropertyTarget.h"
#include "platform/core/Random.h"
#include "window/ClassRecipes.h"
#include "window/ControlTable.h"
#include "window/PropertyLists.h"

#include <string>
#include <utility>

namespace window {

namespace {

using platform::qs;

// This one name serves both to find an already open implicit window and as the class record's
// name, so the two always match.
constexpr std::string_view kClassName = "mein.mein";

// The menu-item accessors, in class-table order, with their result class.
constexpr std::pair<std::string_view, std::string_view> kMenuAccessors[] = {
    {"EditMenu", "MenuItem"},  {"EditSelectAll", "MenuItem"}, {"UntitledMenu0", "MenuItem"},
    {"EditClear", "MenuItem"}, {"EditPaste", "MenuItem"},     {"EditCopy", "MenuItem"},
    {"EditCut", "MenuItem"},   {"UntitledMenu1", "MenuItem"}, {"EditUndo", "MenuItem"},
    {"FileMenu", "MenuItem"},  {"FileQuit", "QuitMenuItem"},
};

// The window hook table's events, in the base window's order.
// clang-format off
constexpr std::string_view kWindowHooks[] = {
    "Layout",         "CreateControls", "AddMenuHandlers",  "SetupBindings", "Open",
    "Close",          "CancelClose",    "KeyDown",          "KeyUp",         "MouseMove",
    "MouseEnter",     "MouseExit",      "Paint",            "MouseDown",     "MouseDrag",
    "MouseUp",        "EnableMenuItems", "Resized",         "Resizing",      "Moved",
    "DropObject",     "Activate",       "Deactivate",       "Minimize",      "Maximize",
    "Restore",        "MouseWheel",     "ConstructContextualMenu", "ContextualMenuAction",
    "DragEnter",      "DragExit",       "DragOver",         "ContentsChanged",
};
// clang-format on

} // namespace

mein::mein() = default;
mein::~mein() = default;

// Reuses the open window only when the platform's implicit window casts to mein. Otherwise it
// builds a new one through Constructor, and if building throws, deletes the window before
// rethrowing.
mein* mein::implicitInstance() {
    if (auto* open = qobject_cast<mein*>(platform::GetImplicitWindow(qs(kClassName))))
        return open;
    auto* window = new mein;
    try {
        window->Constructor();
    } catch (...) {
        // A window whose building failed is not left half-made on screen.
        delete window;
        throw;
    }
    return window;
}

QString mein::implicitName() const {
    return qs(kClassName);
}

void mein::Layout() {
    // The menu bar is set before the window's list is applied.
    SetMenuBar(menubar::MenuBar1::implicitInstance());
    platform::SetProperties(*this, QByteArrayView(windowPropertyList()));
}

void mein::CreateControls() {
    // The batches run in this order, so controls are created in creation-number order from 1 to
    // 100.
    CreateControls0();
    CreateControls1();
    CreateControls2();
    CreateControls3();
}

void mein::CreateControls0() {
    createRows(1, 30);
}
void mein::CreateControls1() {
    createRows(31, 60);
}
void mein::CreateControls2() {
    createRows(61, 90);
}
void mein::CreateControls3() {
    createRows(91, 100);
}

void mein::createRows(int first, int last) {
    // first and last are 1-based and inclusive. For example, (91, 100) gives offset 90 and count
    // 10, which is table rows 90 to 99, controls 91 to 100.
    for (const ControlRow& row : controlTable().subspan(first - 1, last - first + 1))
        createControl(row);
}

template <class T> T* mein::lookup(const ControlRow& row) {
    // Counted before the search, so a failed lookup is counted too.
    ++creationLookups_;
    auto* control = platform::RuntimeCheckCast<T>(ControlByName(qs(row.name)));
    // A null result throws with the row's name, so creation stops at the first control it cannot
    // find.
    if (!control)
        throw platform::NilObjectException("no control named " + std::string(row.name));
    return control;
}

// One recipe for every row: create, register, set what the list does not
// carry, apply the list, bind. Every access after registering finds the
// control anew by its name and checks that it is of the row's class.
void mein::createControl(const ControlRow& row) {
    // The control is constructed before AddControl registers it under the row's name; every later
    // lookup depends on that registration.
    platform::RectControl* created = New(row.controlClass);
    created->Constructor();
    AddControl(qs(row.name), created);

    const platform::ControlClassRow& controlClass = platform::controlClassRow(row.controlClass);
    // Each call finds the control again by name and checks it against the row's class. Each
    // in-code step and the list application therefore costs one lookup apiece.
    const auto access = [&]() -> platform::RectControl& {
        return *controlClass.checkCast(lookup<platform::RectControl>(row));
    };
    // In-code properties are set before the list is applied, in the class recipe's order.
    for (const CodeStep setInCode : classRecipe(row.controlClass).inCode)
        setInCode(access(), row);
    platform::SetProperties(access(), QByteArrayView(controlPropertyList(row)));

    // Rows with Binding::None get no handler.
    if (row.binding != Binding::None)
        bindHandler(row);
}

void mein::bindHandler(const ControlRow& row) {
    const std::string name = handlerName(row);
    // The KeyDown handler name must equal battle's key-hook name; the only member it can bind is
    // TextField1_KeyDown. Both kinds of delegate hold the window weakly.
    if (row.binding == Binding::KeyDown) {
        auto* field = lookup<platform::TextField>(row);
        if (name != battle::kKeyHookHandler)
            throw platform::NilObjectException("mein has no method " + name);
        platform::RuntimeAddEventHandler(
            field, platform::EventId::KeyDown,
            platform::RuntimeCreateDelegate(&mein::TextField1_KeyDown, this,
                                            QStringLiteral("( TextField, String ) as Boolean"),
                                            platform::Delegate::kWeakTarget));
        return;
    }
    auto* button = lookup<platform::PushButton>(row);
    // The command is found by handler name once, at bind time. The click closure keeps only the
    // pointer to that command and does no name lookup.
    const battle::Command* command = battle::findCommand(name);
    if (!command)
        throw platform::NilObjectException("mein has no method " + name);
    platform::ActionFunction call = [command](QObject* target, platform::PushButton*) {
        auto* window = qobject_cast<mein*>(target);
        // With the weak target gone, the cast yields null and the click throws instead of running
        // a rule.
        if (!window)
            throw platform::NilObjectException("the window of the button is gone");
        battle::run(*command, *window);
    };
    platform::RuntimeAddEventHandler(
        button, platform::EventId::Action,
        platform::RuntimeCreateDelegate(platform::DelegateFunction(std::move(call)), this,
                                        QStringLiteral("( PushButton )"),
                                        platform::Delegate::kWeakTarget));
}

// The key itself is ignored. A null field passes an empty optional rather than empty text, and the
// window passed on is the implicit instance, which is created if none is open.
bool mein::TextField1_KeyDown(platform::TextField* field, const QString& /*key*/) {
    std::optional<QString> senderText;
    if (field)
        senderText = field->Text();
    return battle::TextField1_KeyDown(implicitInstance(), senderText);
}

// Maps battle's field to its control name and finds the field anew at each call; a missing field
// throws.
platform::TextField* mein::field(battle::Field f) {
    const std::string_view name = battle::controlName(f);
    auto* found = Accessor<platform::TextField>(this, name);
    if (!found)
        throw platform::NilObjectException("no field " + std::string(name));
    return found;
}

QString mein::text(battle::Field f) {
    return field(f)->Text();
}

void mein::setText(battle::Field f, const QString& text) {
    field(f)->SetText(text);
}

void mein::msgBox(const QString& text) {
    platform::MsgBox(text, this);
}

double mein::rnd() {
    return platform::Rnd();
}

void mein::quit(int exitCode) {
    platform::Quit(exitCode);
}

const platform::ClassRecord& mein::classRecord() {
    // Built once. Methods are added in this order: Layout, CreateControls, the four hidden
    // _CreateControls0 to 3, one accessor per row typed "(  ) as <class>", a handler per bound row
    // in row order, then the menu accessors.
    static const platform::ClassRecord record = [] {
        const QString scope = QStringLiteral("__Scope=Public");
        platform::ClassRecord r;
        r.name = qs(kClassName);
        r.baseName = QStringLiteral("Window");
        r.attributes = {scope};
        const QString none = QStringLiteral("(  )");
        r.methods.push_back({QStringLiteral("Layout"), none, {scope}});
        r.methods.push_back({QStringLiteral("CreateControls"), none, {scope}});
        for (int i = 0; i < 4; ++i)
            r.methods.push_back({QStringLiteral("_CreateControls%1").arg(i),
                                 none,
                                 {scope, QStringLiteral("Hidden")}});
        for (const ControlRow& row : controlTable())
            r.methods.push_back(
                {qs(row.name),
                 QStringLiteral("(  ) as ") + qs(platform::controlClassRow(row.controlClass).name),
                 {scope}});
        for (const ControlRow& row : controlTable()) {
            // Unbound rows add no handler method, and the handler's signature follows the row's
            // binding kind.
            if (row.binding == Binding::KeyDown)
                r.methods.push_back({QString::fromStdString(handlerName(row)),
                                     QStringLiteral("( TextField, String ) as Boolean"),
                                     {scope}});
            else if (row.binding == Binding::Action)
                r.methods.push_back({QString::fromStdString(handlerName(row)),
                                     QStringLiteral("( PushButton )"),
                                     {scope}});
        }
        for (const auto& [name, resultClass] : kMenuAccessors)
            r.methods.push_back({qs(name), QStringLiteral("(  ) as ") + qs(resultClass), {scope}});
        for (std::string_view hook : kWindowHooks)
            r.hooks.push_back({qs(hook), hook == "Layout" || hook == "CreateControls"});
        return r;
    }();
    return record;
}

} // namespace window
