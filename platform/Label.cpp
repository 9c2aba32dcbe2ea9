#include "platform/Label.h"

#include "platform/core/PropertyTable.h"
#include "platform/core/TextCodes.h"

namespace platform {

Label::Label(QWidget* parent) : QLabel(parent), RectControl(this) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

const PropertyTable& Label::propertyTable() const {
    static const PropertyTable table = PropertyTable::of<Label>(
        {
            settable<&Label::SetText>("Text"),
            settable<&Label::SetTextAlign>("TextAlign"),
            settable<&RectControl::SetTextColor>("TextColor"),
            settable<&Label::SetMultiLine>("MultiLine"),
            settable<&Label::SetSelectable>("Selectable"),
            storedProperty("Transparent", PropertyType::Boolean),
            storedProperty("DataSource", PropertyType::String),
            storedProperty("DataField", PropertyType::String),
        },
        &textStyleProperties());
    return table;
}

void Label::SetText(const QString& text) {
    text_ = text;
    setText(withLineFeeds(text));
}

void Label::SetTextAlign(std::int32_t alignment) {
    textAlign_ = alignment;
    setAlignment(horizontalAlignment(alignment) | Qt::AlignTop);
}

void Label::SetSelectable(bool selectable) {
    selectable_ = selectable;
    setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

} // namespace platform
