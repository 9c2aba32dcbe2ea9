/*
 * Builds a menu bar from the rows of a shared menu table and keeps one lazily built instance of it
 * per process. Constructor runs two builders in order, each creating the items of the rows marked
 * for it and attaching each to the bar, or to the child menu named by the row's parent, which must
 * already have been attached by an earlier row. implicitInstance builds the shared bar on first
 * use and implicitInstanceExit drops it; classRecord describes the class and its three methods.
 */
#include "menubar/MenuBar1.h"

#include "menubar/MenuTable.h"
#include "platform/QuitMenuItem.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Utf8.h"

namespace menubar {

namespace {

using platform::qs;

// A function-local static: a single slot shared by the whole process, created on first call.
std::shared_ptr<MenuBar1>& moduleInstance() {
    static std::shared_ptr<MenuBar1> instance;
    return instance;
}

// Quit rows get the QuitMenuItem class; every item is given its Constructor call before use.
std::shared_ptr<platform::MenuItem> newItem(MenuItemClass itemClass) {
    std::shared_ptr<platform::MenuItem> item;
    if (itemClass == MenuItemClass::QuitMenuItem)
        item = std::make_shared<platform::QuitMenuItem>();
    else
        item = std::make_shared<platform::MenuItem>();
    item->Constructor();
    return item;
}

// One recipe for every item: name, automatic enabling, text, shortcut (left
// out where the table never sets one), then attach it to the bar or to its
// menu, which is looked up anew for every item.
void buildItems(MenuBar1& bar, MenuBuilder builder) {
    for (const MenuRow& row : menuTable()) {
        if (row.builder != builder)
            continue;
        auto item = newItem(row.itemClass);
        if (!item)
            throw platform::NilObjectException("a new menu item is nil");
        item->SetName(qs(row.name));
        item->SetAutoEnable(true);
        item->SetText(qs(row.text));
        if (row.keyboardShortcut)
            item->SetKeyboardShortcut(qs(*row.keyboardShortcut));
        if (row.parent.empty()) {
            bar.Append(item);
            continue;
        }
        // Found by name at the time of the row, so table order matters: a menu's row must come
        // before its items.
        auto menu = bar.Child(qs(row.parent));
        if (!menu)
            throw platform::NilObjectException("no menu named " + std::string(row.parent));
        menu->Append(item);
    }
}

} // namespace

MenuBar1::MenuBar1() = default;
MenuBar1::~MenuBar1() = default;

void MenuBar1::Constructor() {
    Untitled0();
    Untitled1();
}

void MenuBar1::Untitled0() {
    buildItems(*this, MenuBuilder::Untitled0);
}

void MenuBar1::Untitled1() {
    buildItems(*this, MenuBuilder::Untitled1);
}

std::shared_ptr<MenuBar1> MenuBar1::implicitInstance() {
    auto& instance = moduleInstance();
    // A failed build throws before the slot is set, so the next call tries again.
    if (!instance) {
        auto bar = std::make_shared<MenuBar1>();
        bar->Constructor();
        // Stored only once built, so a failed build leaves no half-made bar.
        instance = std::move(bar);
    }
    return instance;
}

void MenuBar1::implicitInstanceExit() {
    // Drops only this reference; callers holding the bar keep it, and the next implicitInstance
    // builds a fresh one.
    moduleInstance().reset();
}

bool MenuBar1::hasImplicitInstance() {
    return moduleInstance() != nullptr;
}

const platform::ClassRecord& MenuBar1::classRecord() {
    // Built once, on the first call, and shared afterwards.
    static const platform::ClassRecord record{
        QStringLiteral("MenuBar1.MenuBar1"),
        QStringLiteral("MenuBar"),
        {
            {QStringLiteral("Constructor"), QStringLiteral("(  )"), {}},
            {QStringLiteral("Untitled0"), QStringLiteral("(  )"), {}},
            {QStringLiteral("Untitled1"), QStringLiteral("(  )"), {}},
        },
        {},
        {},
    };
    return record;
}

} // namespace menubar
