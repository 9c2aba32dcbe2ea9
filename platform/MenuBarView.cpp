/*
 * Mirrors a MenuBar's item tree as a QMenuBar in one window and keeps its actions' enabled state
 * current. Each title, submenu and action built is recorded in entries_ with a weak reference to
 * its item. A change to the bar schedules a full rebuild through the event loop. Choosing an item
 * runs its Action through RuntimeCallHandler. If that returns false, an item whose name maps to an
 * edit command acts on the window's focus widget. Focus changes, clipboard changes and the focused
 * text control's own signals all lead to updateEnabled.
 */
#include "platform/MenuBarView.h"

#include "platform/ClipboardOffer.h"
#include "platform/EditCommand.h"
#include "platform/MenuBar.h"
#include "platform/QuitMenuItem.h"
#include "platform/Runtime.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

namespace {

// Menu texts are shown as given: "&" is no mnemonic.
QString shownText(const MenuItem& item) {
    QString text = item.Text();
    // For example, "Save & Quit" shows its "&" instead of underlining the space.
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

MenuBarView::MenuBarView(QWidget* window, std::shared_ptr<MenuBar> bar)
    : QObject(window), window_(window), bar_(std::move(bar)) {
    menuBar_ = new QMenuBar(window);
    // The bar stays in the window, so the content keeps its size below it.
    menuBar_->setNativeMenuBar(false);
    connect(bar_.get(), &MenuItem::changed, this, &MenuBarView::scheduleRebuild);
    // This runs on every focus change in the application, even in other windows, but only this
    // window's focus widget is read.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        watchFocus(window_ ? window_->focusWidget() : nullptr);
        updateEnabled();
    });
    if (ClipboardOffer* offer = ClipboardOffer::instance())
        connect(offer, &ClipboardOffer::changed, this, &MenuBarView::updateEnabled);
    // rebuild fills entries_ before the first focus watch, so updateEnabled has actions to set.
    rebuild();
    watchFocus(window_->focusWidget());
}

MenuBarView::~MenuBarView() = default;

QAction* MenuBarView::actionFor(const MenuItem* item) const {
    for (const Entry& entry : entries_) {
        // A linear search that returns the first entry whose item is still alive and matches.
        if (entry.item.lock().get() == item)
            return entry.action;
    }
    return nullptr;
}

void MenuBarView::scheduleRebuild() {
    // Items may change from inside one of the actions being rebuilt, so the
    // menus are rebuilt once control is back in the event loop.
    if (rebuildPending_)
        return;
    // The flag makes several changes in one pass lead to a single rebuild.
    rebuildPending_ = true;
    QMetaObject::invokeMethod(
        this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void MenuBarView::rebuild() {
    rebuildPending_ = false;
    entries_.clear();
    menuBar_->clear();
    // Deleting the top menus also deletes their submenus and the actions created with a menu as
    // owner; entries_ was emptied first.
    qDeleteAll(menus_);
    menus_.clear();
    for (int i = 0; i < bar_->Count(); ++i) {
        const std::shared_ptr<MenuItem> title = bar_->Item(i);
        auto* menu = new QMenu(shownText(*title), menuBar_);
        menuBar_->addMenu(menu);
        menus_.append(menu);
        // A title's entry lets updateEnabled disable a whole menu.
        entries_.push_back({title, menu->menuAction()});
        connect(menu, &QMenu::aboutToShow, this, &MenuBarView::menuAboutToShow);
        addItems(menu, *title);
    }
    updateEnabled();
}

void MenuBarView::addItems(QMenu* menu, const MenuItem& parent) {
    for (int i = 0; i < parent.Count(); ++i) {
        const std::shared_ptr<MenuItem> item = parent.Item(i);
        // Separators are checked first. An item with children becomes a submenu and is never
        // triggered itself.
        if (item->isSeparator()) {
            menu->addSeparator();
        } else if (item->Count() > 0) {
            QMenu* submenu = menu->addMenu(shownText(*item));
            entries_.push_back({item, submenu->menuAction()});
            connect(submenu, &QMenu::aboutToShow, this, &MenuBarView::menuAboutToShow);
            addItems(submenu, *item);
        } else {
            menu->addAction(makeAction(menu, item));
        }
    }
}

QAction* MenuBarView::makeAction(QObject* owner, const std::shared_ptr<MenuItem>& item) {
    auto* action = new QAction(shownText(*item), owner);
    action->setShortcut(item->keySequence());
    // Only a QuitMenuItem gets QuitRole.
    action->setMenuRole(dynamic_cast<QuitMenuItem*>(item.get()) ? QAction::QuitRole
                                                                : QAction::NoRole);
    // A weak reference means an item removed from the bar before the action fires does nothing.
    connect(action, &QAction::triggered, this, [this, weak = std::weak_ptr<MenuItem>(item)] {
        if (const std::shared_ptr<MenuItem> chosen = weak.lock())
            choose(chosen);
    });
    entries_.push_back({item, action});
    return action;
}

void MenuBarView::choose(const std::shared_ptr<MenuItem>& item) {
    RuntimeCallHandler(
        [&] {
            // The edit command runs only when the item's Action returns false.
            if (item->Action())
                return;
            const EditCommand command = editCommandFor(item->Name());
            if (command != EditCommand::None)
                perform(command, window_ ? window_->focusWidget() : nullptr);
        },
        window_);
    // The choice may have changed the text, selection or clipboard, so all states are refreshed.
    updateEnabled();
}

void MenuBarView::menuAboutToShow() {
    // A clipboard holder that has not answered yet is asked again; its answer
    // updates the open menu when it comes.
    if (ClipboardOffer* offer = ClipboardOffer::instance())
        offer->refresh();
    updateEnabled();
}

void MenuBarView::updateEnabled() {
    QWidget* focus = window_ ? window_->focusWidget() : nullptr;
    for (const Entry& entry : entries_) {
        const std::shared_ptr<MenuItem> item = entry.item.lock();
        // Entries whose item has expired, or that have no action, are skipped.
        if (!item || !entry.action)
            continue;
        bool enabled = item->Enabled();
        // AutoEnable overrides Enabled. For example, EditCopy is enabled only while the focused
        // control has shown, selected text, and an auto-enabled item with no matching command is
        // always enabled.
        if (item->AutoEnable()) {
            const EditCommand command = editCommandFor(item->Name());
            enabled = command == EditCommand::None || canPerform(command, focus);
        }
        entry.action->setEnabled(enabled);
    }
}

void MenuBarView::watchFocus(QWidget* widget) {
    // Only the current focus widget is watched. Old connections are dropped first so a control
    // that lost focus no longer triggers updates.
    for (const QMetaObject::Connection& connection : focusConnections_)
        disconnect(connection);
    focusConnections_.clear();
    const auto update = [this] { updateEnabled(); };
    // QLineEdit has no undoAvailable signal, so its undo state is followed through textChanged.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        focusConnections_ << connect(edit, &QLineEdit::selectionChanged, this, update)
                          << connect(edit, &QLineEdit::textChanged, this, update);
    } else if (auto* edit = qobject_cast<QTextEdit*>(widget)) {
        focusConnections_ << connect(edit, &QTextEdit::selectionChanged, this, update)
                          << connect(edit, &QTextEdit::textChanged, this, update)
                          << connect(edit, &QTextEdit::undoAvailable, this, update);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        focusConnections_ << connect(edit, &QPlainTextEdit::selectionChanged, this, update)
                          << connect(edit, &QPlainTextEdit::textChanged, this, update)
                          << connect(edit, &QPlainTextEdit::undoAvailable, this, update);
    }
}

} // namespace platform
