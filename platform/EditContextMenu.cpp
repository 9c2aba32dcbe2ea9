#include "platform/EditContextMenu.h"

#include "platform/ClipboardOffer.h"
#include "platform/EditCommand.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTextEdit>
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

bool isReadOnly(const QWidget& widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(&widget))
        return edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(&widget))
        return edit->isReadOnly();
    return true;
}

QString itemText(const Row& row) {
    QString text = QCoreApplication::translate("QLineEdit", row.text);
    if (row.key != QKeySequence::UnknownKey &&
        !QCoreApplication::testAttribute(Qt::AA_DontShowShortcutsInContextMenus) &&
        QGuiApplication::styleHints()->showShortcutsInContextMenus()) {
        const QKeySequence key(row.key);
        if (!key.isEmpty())
            text += QLatin1Char('\t') + key.toString(QKeySequence::NativeText);
    }
    return text;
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
    const bool readOnly = isReadOnly(*edit);
    for (const Row& row : kRows) {
        if (readOnly && !row.whenReadOnly)
            continue;
        if (row.command == EditCommand::None) {
            if (!menu->isEmpty())
                menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(itemText(row));
        const QIcon icon = QIcon::fromTheme(QLatin1String(row.icon));
        if (!icon.isNull())
            action->setIcon(icon);
        action->setEnabled(canPerform(row.command, edit));
        QObject::connect(action, &QAction::triggered, edit,
                         [edit, command = row.command] { perform(command, edit); });
    }
    menu->popup(globalPosition);
}

} // namespace platform
