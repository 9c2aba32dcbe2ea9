#pragma once
// A text area of several lines. Its texts use "\r" for a line break: a text
// set with "\r" shows that many lines, and Text() gives the breaks back as "\r".
// It holds at most its LimitText, and never more than kAreaCeiling characters
// (TextLimit.h), a line break counting as one: whatever is typed, pasted,
// dropped, composed or set past that is cut before the first character that
// does not fit whole.
#include "platform/RectControl.h"
#include "platform/core/PropertyTable.h"

#include <QTextCursor>
#include <QTextEdit>
#include <utility>

namespace platform {

class TextArea : public QTextEdit, public RectControl {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr);

    const PropertyTable& propertyTable() const override;

    QString Text() const;
    // Setting the text the area already holds changes nothing.
    void SetText(const QString& text);
    bool Border() const { return frameShape() != QFrame::NoFrame; }
    void SetBorder(bool border);
    // Lines wrap at the area's width when true.
    bool MultiLine() const { return lineWrapMode() != QTextEdit::NoWrap; }
    void SetMultiLine(bool multiLine);
    bool ScrollBarHorizontal() const {
        return horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
    }
    void SetScrollBarHorizontal(bool shown);
    bool ScrollBarVertical() const { return verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff; }
    void SetScrollBarVertical(bool shown);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    // 0 left, 1 centre, 2 right.
    std::int32_t Alignment() const { return alignment_; }
    void SetAlignment(std::int32_t alignment);
    // When false the Tab key moves the focus instead of typing a tab.
    bool AcceptTabs() const { return !tabChangesFocus(); }
    void SetAcceptTabs(bool accept) { setTabChangesFocus(!accept); }

    bool Styled() const { return storedBool("Styled", true); }
    bool UseFocusRing() const { return storedBool("UseFocusRing", true); }
    bool HideSelection() const { return storedBool("HideSelection", true); }
    QString Format() const { return storedString("Format"); }
    QString Mask() const { return storedString("Mask"); }
    std::int32_t LimitText() const { return storedInt("LimitText", 0); }
    // The most characters the area holds now.
    int maxLength() const;
    // Inserts plain text at the caret, replacing the selection, cut to what
    // the limit leaves room for, as an undo step of its own.
    void insertWithinLimit(const QString& text);
    // The same at `at`, replacing its selection, which ends after what went
    // in; the caret stays where it is in the text around it.
    void insertWithinLimit(const QString& text, QTextCursor& at);
    bool AutomaticallyCheckSpelling() const {
        return storedBool("AutomaticallyCheckSpelling", true);
    }

protected:
    // Pastes go through TextPaste.h and the context menu through
    // EditContextMenu.h, so that none waits on another program; only plain
    // text comes in, and data another program holds is never read here.
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QPalette::ColorRole textRole() const override { return QPalette::Text; }
    QPalette::ColorRole backRole() const override { return QPalette::Base; }

private:
    void keepWithinLimit();

    std::int32_t alignment_ = 0;
    // Where the document's last growth began and ended.
    std::pair<int, int> change_{0, 0};
};

// The properties of a text area, declared once (platform/core/PropertyTable.h):
// its own, after those of every control that shows text (RectControl.h).
// clang-format off
inline constexpr auto kTextAreaOwnProperties = ownProperties<TextArea>(
    settable<&RectControl::SetTabStop>("TabStop"),
    settable<&TextArea::SetBorder>("Border"),
    settable<&TextArea::SetMultiLine>("MultiLine"),
    settable<&TextArea::SetScrollBarHorizontal>("ScrollBarHorizontal"),
    settable<&TextArea::SetScrollBarVertical>("ScrollBarVertical"),
    storedProperty("Styled", PropertyType::Boolean),
    storedProperty("UseFocusRing", PropertyType::Boolean),
    settable<&RectControl::SetTextColor>("TextColor"),
    settable<&RectControl::SetBackColor>("BackColor"),
    storedProperty("Format", PropertyType::String),
    storedProperty("HideSelection", PropertyType::Boolean),
    settable<&TextArea::SetText>("Text"),
    storedProperty("Mask", PropertyType::String),
    settable<&TextArea::SetReadOnly>("ReadOnly"),
    storedProperty("LimitText", PropertyType::Int32),
    settable<&TextArea::SetAcceptTabs>("AcceptTabs"),
    settable<&TextArea::SetAlignment>("Alignment"),
    storedProperty("AutomaticallyCheckSpelling", PropertyType::Boolean),
    storedProperty("DataSource", PropertyType::String),
    storedProperty("DataField", PropertyType::String));
inline constexpr auto kTextAreaProperties =
    ClassProperties<TextArea>::declare(kTextAreaOwnProperties, kTextStyleProperties);
// clang-format on

} // namespace platform
