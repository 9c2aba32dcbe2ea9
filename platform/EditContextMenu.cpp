#include "platform/EditContextMenu.h"

#include "platform/ClipboardOffer.h"
#include "platform/EditCommand.h"
#include "platform/EditableText.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <array>

namespace platform {

namespace {

struct Row {
    EditCommand command; // None: a separator
    const char* text;    // translated in the context of Qt's line edit
    QKeySequence::StandardKey key;
    const char* icon;
    bool whenReadOnly; // shown on a read-only control too
};

// The items of Qt's standard menu, in its order, with its texts and icons.
constexpr std::array<Row, 9> kRows{{
    {EditCommand::Undo, "&Undo", QKeySequence::Undo, "edit-undo", false},
    {EditCommand::Redo, "&Redo", QKeySequence::Redo, "edit-redo", false},
    {EditCommand::None, nullptr, QKeySequence::UnknownKey, nullptr, false},
    {EditCommand::Cut, "Cu&t", QKeySequence::Cut, "edit-cut", false},
    {EditCommand::Copy, "&Copy", QKeySequence::Copy, "edit-copy", true},
    {EditCommand::Paste, "&Paste", QKeySequence::Paste, "edit-paste", false},
    {EditCommand::Clear, "Delete", QKeySequence::UnknownKey, "edit-delete", false},
    {EditCommand::None, nullptr, QKeySequence::UnknownKey, nullptr, true},
    {EditCommand::SelectAll, "Select All", QKeySequence::SelectAll, "edit-select-all", true},
}};

// Whether an open modal window keeps input from the widget's window: it is
// neither that window nor one of its parents.
bool blockedByModal(const QWidget* widget) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    for (const QWidget* window = widget->window(); window;
         window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
        if (window == modal)
            return false;
    }
    return true;
}

// Whether a shortcut held by `widget` (or by an action shown in it) in this
// context would take its key now, as Qt's shortcut map decides it for
// widgets; `active` is the window that has the keyboard, or the open popup.
bool inContext(Qt::ShortcutContext context, const QWidget* widget, const QWidget* active) {
    bool visible = widget->isVisible();
    // A menu bar shown by the platform counts as visible in its window.
    if (const auto* bar = qobject_cast<const QMenuBar*>(widget);
        bar && bar->isNativeMenuBar() && bar->parentWidget())
        visible = true;
    if (!visible || !widget->isEnabled())
        return false;
    const bool blocked = blockedByModal(widget);
    switch (context) {
    case Qt::ApplicationShortcut:
        return !blocked;
    case Qt::WidgetShortcut:
        return widget == QApplication::focusWidget();
    case Qt::WidgetWithChildrenShortcut: {
        const QWidget* focus = QApplication::focusWidget();
        while (focus && focus != widget &&
               (focus->windowType() == Qt::Widget || focus->windowType() == Qt::Popup ||
                focus->windowType() == Qt::SubWindow))
            focus = focus->parentWidget();
        return focus == widget;
    }
    case Qt::WindowShortcut:
        break;
    }
    const QWidget* window = widget->window();
    // A floating tool window and a popup with a focus proxy keep the
    // shortcuts of the window beneath them.
    if (active != window) {
        if (active->windowType() == Qt::Tool && active->parentWidget())
            active = active->parentWidget()->window();
        else if (active->windowType() == Qt::Popup && active->focusProxy())
            active = active->focusProxy()->window();
    }
    if (active != window && !qobject_cast<const QMenuBar*>(window))
        return false;
    // Inside a subwindow, only while the focus is there.
    const QWidget* sub = widget;
    while (sub && sub->windowType() != Qt::SubWindow && !sub->isWindow())
        sub = sub->parentWidget();
    if (sub && sub->windowType() == Qt::SubWindow) {
        const QWidget* focus = QApplication::focusWidget();
        while (focus && focus != sub)
            focus = focus->parentWidget();
        return focus == sub;
    }
    return !blocked;
}

bool inContext(Qt::ShortcutContext context, const QAction* action, const QWidget* active) {
    for (const QObject* object : action->associatedObjects()) {
        if (const auto* menu = qobject_cast<const QMenu*>(object)) {
            // An item of a menu counts where its menu's title does.
            const QAction* title = menu->menuAction();
            if (title->isVisible() && title->isEnabled() && inContext(context, title, active))
                return true;
        } else if (const auto* widget = qobject_cast<const QWidget*>(object)) {
            if (inContext(context, widget, active))
                return true;
        }
    }
    return false;
}

// The keys that an enabled shortcut of the application takes now: Qt's
// standard menu leaves these out beside its items, since they would not
// reach the text control. Only what Qt publishes is read, so the shortcuts
// are found through the widgets: their actions, and the QShortcut objects
// they hold.
QList<QKeySequence> keysTakenByShortcuts() {
    QList<QKeySequence> keys;
    const QWidget* active = QApplication::activePopupWidget() ? QApplication::activePopupWidget()
                                                              : QApplication::activeWindow();
    if (!active)
        return keys;
    QSet<const QAction*> seen;
    for (const QWidget* widget : QApplication::allWidgets()) {
        for (const QAction* action : widget->actions()) {
            if (action->shortcuts().isEmpty() || !action->isEnabled() || seen.contains(action))
                continue;
            seen.insert(action);
            if (inContext(action->shortcutContext(), action, active))
                keys += action->shortcuts();
        }
        for (const QShortcut* shortcut :
             widget->findChildren<QShortcut*>(Qt::FindDirectChildrenOnly)) {
            if (shortcut->isEnabled() && inContext(shortcut->context(), widget, active))
                keys += shortcut->keys();
        }
    }
    return keys;
}

// Qt's standard menu shows the key beside an item unless the application
// has turned that off, or a shortcut takes the key.
QString itemText(const Row& row, const QList<QKeySequence>& taken) {
    QString text = QCoreApplication::translate("QLineEdit", row.text);
    if (row.key != QKeySequence::UnknownKey &&
        !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus)) {
        const QKeySequence key(row.key);
        if (!key.isEmpty() && !taken.contains(key))
            text += QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
    }
    return text;
}

// As Qt's menus have it: a line edit's leaves Select All off while all its
// text is selected, a text edit's only while it is empty.
bool isEnabled(EditCommand command, QWidget* edit) {
    if (!canPerform(command, edit))
        return false;
    const auto* line = qobject_cast<const QLineEdit*>(edit);
    return command != EditCommand::SelectAll || !line ||
           !(line->selectionStart() == 0 && line->selectionLength() == line->text().size());
}

} // namespace

void showEditContextMenu(QWidget* edit, const QPoint& globalPosition) {
    // A holder that has not answered yet is asked again; the open menu does
    // not follow its answer, as Qt's own menu does not follow the clipboard.
    if (ClipboardOffer* offer = ClipboardOffer::instance())
        offer->refresh();
    auto* menu = new QMenu(edit);
    menu->setObjectName(QStringLiteral("qt_edit_menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool readOnly = !isEditableText(edit);
    const QList<QKeySequence> taken = keysTakenByShortcuts();
    for (const Row& row : kRows) {
        if (readOnly && !row.whenReadOnly)
            continue;
        if (row.command == EditCommand::None) {
            if (!menu->isEmpty())
                menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(itemText(row, taken));
        const QIcon icon = QIcon::fromTheme(QLatin1String(row.icon));
        if (!icon.isNull())
            action->setIcon(icon);
        action->setEnabled(isEnabled(row.command, edit));
        QObject::connect(action, &QAction::triggered, edit,
                         [edit, command = row.command] { perform(command, edit); });
    }
    menu->popup(globalPosition);
}

} // namespace platform
