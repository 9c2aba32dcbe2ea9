#include "platform/TextArea.h"

#include "platform/EditContextMenu.h"
#include "platform/TextDrop.h"
#include "platform/TextPaste.h"
#include "platform/core/TextCodes.h"
#include "platform/core/TextLimit.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>

namespace platform {

namespace {

// What fits of `text` in `room` more characters (TextLimit.h).
QString cutTo(const QString& text, qsizetype room) {
    return text.left(fittingLength(text, room));
}

// The characters of the document, a line break counting as one.
int lengthOf(const QTextDocument& document) {
    return document.characterCount() - 1;
}

} // namespace

TextArea::TextArea(QWidget* parent) : QTextEdit(parent), RectControl(this) {
    setAcceptRichText(false);
    setTabChangesFocus(true);
    acceptForeignTextDrops();
    // Every edit passes here, whatever made it (keys, input methods, drops,
    // undo); the texts that can be long are cut before they come in.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int removed, int added) {
                // Layout updates report a change of nothing.
                if (added > removed)
                    change_ = {position, position + added};
            });
    connect(document(), &QTextDocument::contentsChanged, this, &TextArea::keepWithinLimit);
}

int TextArea::maxLength() const {
    return textLimitFor(LimitText(), kAreaCeiling);
}

void TextArea::insertWithinLimit(const QString& text) {
    QTextCursor cursor = textCursor();
    insertWithinLimit(text, cursor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void TextArea::insertWithinLimit(const QString& text, QTextCursor& at) {
    const int kept = lengthOf(*document()) - (at.selectionEnd() - at.selectionStart());
    // An undo step of its own, as Qt's paste is; the cut to the limit joins it.
    at.beginEditBlock();
    at.insertText(cutTo(withLineFeeds(text), std::max(0, maxLength() - kept)));
    at.endEditBlock();
}

void TextArea::keyPressEvent(QKeyEvent* event) {
    if (!pasteOnKey(this, event))
        QTextEdit::keyPressEvent(event);
}

void TextArea::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    // A move that drags the selection away runs the whole drag, drop and all,
    // before it returns, and the drag takes the button's release: on X, Qt
    // hands it to the drag's own window, never back to the area. The area
    // then goes on as if the button were still down; when that move was
    // outside it, its scrolling timer (started just now) sends it moves with
    // the button down, and each starts the same drag again, which takes every
    // key until a click. So the area gets its release here, as without the
    // drag, at the caret, and the caret and selection stay as the drag left
    // them.
    if (!(event->buttons() & Qt::LeftButton) || (QGuiApplication::mouseButtons() & Qt::LeftButton))
        return;
    const QTextCursor kept = textCursor();
    const QPointF at = QRectF(cursorRect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport()->mapToGlobal(at), Qt::LeftButton,
                        QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
    QTextEdit::mouseReleaseEvent(&release);
    setTextCursor(kept);
}

void TextArea::mouseReleaseEvent(QMouseEvent* event) {
    if (!pasteOnMiddleRelease(this, event))
        QTextEdit::mouseReleaseEvent(event);
}

void TextArea::contextMenuEvent(QContextMenuEvent* event) {
    showEditContextMenu(this, event->globalPos());
    event->accept();
}

// The formats alone: Qt's own check reads the text.
bool TextArea::canInsertFromMimeData(const QMimeData* source) const {
    return source && !isReadOnly() && source->hasText();
}

void TextArea::insertFromMimeData(const QMimeData* source) {
    if (!source || isReadOnly() || (isForeign(source) && readsForeignDataInBackground()) ||
        !source->hasText())
        return;
    insertWithinLimit(source->text());
}

// Removes what goes past the limit from the end of what came in last, in
// the same undo step. Typed, composed, pasted and dropped text ends at the
// caret; a change reported for a whole block may reach past it.
void TextArea::keepWithinLimit() {
    QTextDocument* doc = document();
    const int length = lengthOf(*doc);
    const int excess = length - maxLength();
    if (excess <= 0)
        return;
    const int caret = textCursor().position();
    int end = std::min(caret >= change_.first && caret <= change_.second ? caret : change_.second,
                       length);
    if (end < excess)
        end = length;
    // The characters on both sides of the cut, as a text to cut between them.
    int start = end - excess;
    if (start > 0) {
        const QChar around[] = {doc->characterAt(start - 1), doc->characterAt(start)};
        start += static_cast<int>(fittingLength(QStringView(around, 2), 1)) - 1;
    }
    QTextCursor cursor(doc);
    cursor.joinPreviousEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    cursor.endEditBlock();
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
    const QString kept = cutTo(withLineFeeds(text), maxLength());
    if (kept == withLineFeeds(Text()))
        return;
    setPlainText(kept);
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
