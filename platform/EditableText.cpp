/*
 * Decides whether a widget is a text control the user may edit: a line edit, text edit or plain
 * text edit that is not read-only.
 */
#include "platform/EditableText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace platform {

bool isEditableText(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(widget))
        return !edit->isReadOnly();
    return false;
}

} // namespace platform
