#pragma once
// The context menu of a text control, with the look of Qt's standard one but
// built from the Edit menu's commands (EditCommand.h): Qt's own asks the
// clipboard for its data while it is built, and on X waits seconds for a
// program that does not answer. Paste goes by what the clipboard is known to
// offer (ClipboardOffer); everything else is as in Qt's menu: the items it
// enables, and the keys it shows beside them (none that a shortcut of the
// application, the Edit menu's say, takes now).
class QPoint;
class QWidget;

namespace platform {

// Opens the menu for a line edit or text edit at a global position; it
// deletes itself when closed.
void showEditContextMenu(QWidget* edit, const QPoint& globalPosition);

} // namespace platform
