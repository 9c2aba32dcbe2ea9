/*
 * A plain-text label. Text returns the string as given, while the shown text has its "\r" breaks
 * turned into line feeds.
 */
#include "platform/Label.h"

#include "platform/core/TextCodes.h"

namespace platform {

Label::Label(QWidget* parent) : QLabel(parent), RectControl(this) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

const PropertyTable& Label::propertyTable() const {
    static const PropertyTable table(kLabelProperties);
    return table;
}

void Label::SetText(const QString& text) {
    text_ = text;
    setText(withLineFeeds(text));
}

void Label::SetTextAlign(std::int32_t alignment) {
    textAlign_ = alignment;
    // The vertical alignment stays at the top whatever value is passed.
    setAlignment(horizontalAlignment(alignment) | Qt::AlignTop);
}

void Label::SetSelectable(bool selectable) {
    selectable_ = selectable;
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

} // namespace platform
