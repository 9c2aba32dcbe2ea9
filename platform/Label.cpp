#include "platform/Label.h"

#include "platform/PropertyTable.h"

namespace platform {

namespace {

Qt::Alignment horizontalAlignment(std::int32_t code) {
    switch (code) {
    case 1:
        return Qt::AlignHCenter;
    case 2:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

QString withLineFeeds(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

Label::Label(QWidget* parent) : QLabel(parent), RectControl(this) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

const PropertyTable& Label::propertyTable() const {
    static const PropertyTable table{{
                                         settable<&Label::SetText>("Text"),
                                         settable<&Label::SetTextAlign>("TextAlign"),
                                         settable<&RectControl::SetTextColor>("TextColor"),
                                         settable<&Label::SetMultiLine>("MultiLine"),
                                         settable<&Label::SetSelectable>("Selectable"),
                                         storedProperty("Transparent", PropertyType::Boolean),
                                         storedProperty("DataSource", PropertyType::String),
                                         storedProperty("DataField", PropertyType::String),
                                     },
                                     &textStyleProperties()};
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
