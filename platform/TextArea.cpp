#include "platform/TextArea.h"

#include "platform/ClassProperties.h"
#include "platform/core/TextCodes.h"

#include <QTextDocument>
#include <QTextOption>

namespace platform {

TextArea::TextArea(QWidget* parent) : QTextEdit(parent), RectControl(this) {
    setAcceptRichText(false);
    setTabChangesFocus(true);
}

const PropertyTable& TextArea::propertyTable() const {
    static const PropertyTable table(kTextAreaProperties);
    return table;
}

QString TextArea::Text() const {
    // The raw text keeps every character as typed; only the block and line
    // separators become the "\r" line breaks.
    QString text = document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n'))
            c = QLatin1Char('\r');
    }
    return text;
}

void TextArea::SetText(const QString& text) {
    if (text == Text())
        return;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(shown);
}

void TextArea::SetBorder(bool border) {
    setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TextArea::SetMultiLine(bool multiLine) {
    setLineWrapMode(multiLine ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

void TextArea::SetScrollBarHorizontal(bool shown) {
    setHorizontalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TextArea::SetScrollBarVertical(bool shown) {
    setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void TextArea::SetAlignment(std::int32_t alignment) {
    alignment_ = alignment;
    QTextOption option = document()->defaultTextOption();
    option.setAlignment(horizontalAlignment(alignment));
    document()->setDefaultTextOption(option);
}

} // namespace platform
