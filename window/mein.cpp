#include "window/mein.h"

#include "menubar/MenuBar1.h"
#include "battle/Commands.h"
#include "platform/Delegate.h"
#include "platform/Events.h"
#include "platform/ImageWell.h"
#include "platform/Label.h"
#include "platform/core/PropertyTarget.h"
#include "platform/PushButton.h"
#include "platform/core/Random.h"
#include "platform/Runtime.h"
#include "platform/Separator.h"
#include "platform/TabPanel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "window/ControlTable.h"
#include "window/PictureItems.h"
#include "window/PropertyLists.h"

#include <array>
#include <string>

namespace window {

namespace {

using platform::ControlClass;

constexpr std::string_view kClassName = "mein.mein";

// The control behind each game-state field, in battle::Field order.
constexpr std::array<std::string_view, 20> kFieldControls = {
    "TextField1", "isyutohp",    "TextField3",  "bosshp",      "TextField2",
    "garahadhp",  "TextField5",  "garahadhp1",  "TextField6",  "garahadhp3",
    "TextField7", "garahadhp4",  "TextField8",  "garahadhp5",  "TextField9",
    "garahadhp6", "TextField10", "TextField11", "TextField12", "TextField13",
};

// The handlers of the push buttons, in the creation order of their buttons.
constexpr mein::ActionMethod kActionMethods[] = {
    {"PushButton1_Action", battle::PushButton1_Action},
    {"PushButton3_Action", battle::PushButton3_Action},
    {"PushButton4_Action", battle::PushButton4_Action},
    {"PushButton6_Action", battle::PushButton6_Action},
    {"PushButton7_Action", battle::PushButton7_Action},
    {"PushButton5_Action", battle::PushButton5_Action},
    {"PushButton8_Action", battle::PushButton8_Action},
    {"PushButton9_Action", battle::PushButton9_Action},
    {"PushButton10_Action", battle::PushButton10_Action},
    {"PushButton11_Action", battle::PushButton11_Action},
    {"PushButton12_Action", battle::PushButton12_Action},
    {"PushButton13_Action", battle::PushButton13_Action},
    {"PushButton14_Action", battle::PushButton14_Action},
    {"PushButton15_Action", battle::PushButton15_Action},
    {"PushButton18_Action", battle::PushButton18_Action},
    {"PushButton20_Action", battle::PushButton20_Action},
    {"PushButton19_Action", battle::PushButton19_Action},
    {"PushButton21_Action", battle::PushButton21_Action},
    {"PushButton22_Action", battle::PushButton22_Action},
    {"PushButton23_Action", battle::PushButton23_Action},
    {"PushButton24_Action", battle::PushButton24_Action},
    {"PushButton17_Action", battle::PushButton17_Action},
};

constexpr std::string_view kKeyDownHandler = "TextField1_KeyDown";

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

QString className(ControlClass controlClass) {
    switch (controlClass) {
    case ControlClass::PushButton:
        return QStringLiteral("PushButton");
    case ControlClass::TextField:
        return QStringLiteral("TextField");
    case ControlClass::Label:
        return QStringLiteral("Label");
    case ControlClass::TextArea:
        return QStringLiteral("TextArea");
    case ControlClass::TabPanel:
        return QStringLiteral("TabPanel");
    case ControlClass::ImageWell:
        return QStringLiteral("ImageWell");
    case ControlClass::Separator:
        return QStringLiteral("Separator");
    }
    return {};
}

std::string handlerName(const ControlRow& row) {
    return std::string(row.name) + (row.binding == Binding::KeyDown ? "_KeyDown" : "_Action");
}

} // namespace

mein::mein() = default;
mein::~mein() = default;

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
    SetMenuBar(menubar::MenuBar1::implicitInstance());
    platform::SetProperties(*this, QByteArrayView(windowPropertyList()));
}

void mein::CreateControls() {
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
    for (const ControlRow& row : controlTable().subspan(first - 1, last - first + 1))
        createControl(row);
}

template <class T> T* mein::lookup(const ControlRow& row) {
    ++creationLookups_;
    auto* control = platform::RuntimeCheckCast<T>(ControlByName(qs(row.name)));
    if (!control)
        throw platform::NilObjectException("no control named " + std::string(row.name));
    return control;
}

// One recipe for every row: create, register, set what the list does not
// carry, apply the list, bind. Every access after registering finds the
// control anew by its name.
void mein::createControl(const ControlRow& row) {
    platform::RectControl* created = New(row.controlClass);
    created->Constructor();
    AddControl(qs(row.name), created);

    platform::RectControl* listTarget = nullptr;
    switch (row.controlClass) {
    case ControlClass::ImageWell: {
        auto* well = lookup<platform::ImageWell>(row);
        const auto item = pictures::pictureItemNamed(row.picture);
        if (!item)
            throw platform::NilObjectException("no picture item " + std::string(row.picture));
        well->SetImage(item());
        listTarget = lookup<platform::ImageWell>(row);
        break;
    }
    case ControlClass::TextArea:
        lookup<platform::TextArea>(row)->SetTextSize(20.0);
        lookup<platform::TextArea>(row)->SetTextUnit(0);
        listTarget = lookup<platform::TextArea>(row);
        break;
    case ControlClass::TextField:
        lookup<platform::TextField>(row)->SetTextUnit(0);
        listTarget = lookup<platform::TextField>(row);
        break;
    case ControlClass::Label:
        lookup<platform::Label>(row)->SetTextUnit(0);
        listTarget = lookup<platform::Label>(row);
        break;
    case ControlClass::PushButton:
        lookup<platform::PushButton>(row)->SetTextUnit(0);
        listTarget = lookup<platform::PushButton>(row);
        break;
    case ControlClass::TabPanel:
        lookup<platform::TabPanel>(row)->SetTextUnit(0);
        listTarget = lookup<platform::TabPanel>(row);
        break;
    case ControlClass::Separator:
        listTarget = lookup<platform::Separator>(row);
        break;
    }
    platform::SetProperties(*listTarget, QByteArrayView(controlPropertyList(row)));

    if (row.binding != Binding::None)
        bindHandler(row);
}

void mein::bindHandler(const ControlRow& row) {
    const std::string name = handlerName(row);
    if (row.binding == Binding::KeyDown) {
        auto* field = lookup<platform::TextField>(row);
        if (name != kKeyDownHandler)
            throw platform::NilObjectException("mein has no method " + name);
        platform::RuntimeAddEventHandler(
            field, platform::EventId::KeyDown,
            platform::RuntimeCreateDelegate(&mein::TextField1_KeyDown, this,
                                            QStringLiteral("( TextField, String ) as Boolean"),
                                            platform::Delegate::kWeakTarget));
        return;
    }
    auto* button = lookup<platform::PushButton>(row);
    const ActionMethod* method = findActionMethod(name);
    if (!method)
        throw platform::NilObjectException("mein has no method " + name);
    platform::ActionFunction call = [command = method->command](QObject* target,
                                                                platform::PushButton*) {
        auto* window = qobject_cast<mein*>(target);
        if (!window)
            throw platform::NilObjectException("the window of the button is gone");
        command(*window);
    };
    platform::RuntimeAddEventHandler(
        button, platform::EventId::Action,
        platform::RuntimeCreateDelegate(platform::DelegateFunction(std::move(call)), this,
                                        QStringLiteral("( PushButton )"),
                                        platform::Delegate::kWeakTarget));
}

bool mein::TextField1_KeyDown(platform::TextField* field, const QString& /*key*/) {
    std::optional<QString> senderText;
    if (field)
        senderText = field->Text();
    return battle::TextField1_KeyDown(implicitInstance(), senderText);
}

const mein::ActionMethod* mein::findActionMethod(std::string_view name) {
    for (const ActionMethod& method : kActionMethods)
        if (method.name == name)
            return &method;
    return nullptr;
}

platform::TextField* mein::field(battle::Field f) {
    auto* found =
        Accessor<platform::TextField>(this, kFieldControls.at(static_cast<std::size_t>(f)));
    if (!found)
        throw platform::NilObjectException(
            "no field " + std::string(kFieldControls.at(static_cast<std::size_t>(f))));
    return found;
}

QString mein::text(battle::Field f) {
    return field(f)->Text();
}

void mein::setText(battle::Field f, const QString& text) {
    field(f)->SetText(text);
}

void mein::msgBox(const QString& text) {
    platform::MsgBox(text);
}

double mein::rnd() {
    return platform::Rnd();
}

void mein::quit(int exitCode) {
    platform::Quit(exitCode);
}

const platform::ClassRecord& mein::classRecord() {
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
                {qs(row.name), QStringLiteral("(  ) as ") + className(row.controlClass), {scope}});
        for (const ControlRow& row : controlTable()) {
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
