#pragma once
// The one answer to "may the player edit this control's text": a line edit
// (a TextField is one), a text edit (a TextArea) or a plain text edit that
// is not read-only. Pastes, drops, the context menu and the Edit menu all
// ask it.
class QWidget;

namespace platform {

// False for a read-only text control, for any other widget and for null.
bool isEditableText(const QWidget* widget);

} // namespace platform
