#pragma once
// A one-line text field. A key pressed in it raises KeyDown (EventId::KeyDown)
// before the field handles the key; a handler that returns true consumes it.
// A field holds at most its LimitText, and never more than kTextCeiling
// characters (TextLimit.h); whatever is typed, composed, pasted, dropped or
// set past that is cut before the first character that does not fit whole. While it holds a very
// long text and has the focus, its caret stays steady instead of blinking.
#include "platform/RectControl.h"
#include "platform/core/PropertyTable.h"

#include <QLineEdit>
#include <optional>

namespace platform {

class TextField : public QLineEdit, public RectControl {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);
    ~TextField() override;

    const PropertyTable& propertyTable() const override;
    bool acceptsEvent(EventId event) const override;

    QString Text() const { return text(); }
    // Setting the text the field already holds changes nothing: caret,
    // selection and undo history stay.
    void SetText(const QString& text);
    QString CueText() const { return placeholderText(); }
    void SetCueText(const QString& text) { setPlaceholderText(text); }
    bool Border() const { return hasFrame(); }
    void SetBorder(bool border) { setFrame(border); }
    bool Password() const { return echoMode() == QLineEdit::Password; }
    void SetPassword(bool password);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    // The most characters the field holds, as set; 0 (or less) means the
    // ceiling alone.
    std::int32_t LimitText() const { return limitText_; }
    void SetLimitText(std::int32_t limit);
    // 0 left, 1 centre, 2 right.
    std::int32_t Alignment() const { return alignment_; }
    void SetAlignment(std::int32_t alignment);

    bool UseFocusRing() const { return storedBool("UseFocusRing", true); }
    QString Format() const { return storedString("Format"); }
    QString Mask() const { return storedString("Mask"); }
    bool AcceptTabs() const { return storedBool("AcceptTabs", false); }
    bool AutomaticallyCheckSpelling() const {
        return storedBool("AutomaticallyCheckSpelling", false);
    }

protected:
    // Pastes go through TextPaste.h and the context menu through
    // EditContextMenu.h, so that none waits on another program.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QPalette::ColorRole textRole() const override { return QPalette::Text; }
    QPalette::ColorRole backRole() const override { return QPalette::Base; }

private:
    void updateCaretBlink();
    // What the field may take in place of its selection.
    qsizetype roomBesidesSelection() const;

    // The application's caret flash time, kept while this field holds its
    // caret steady.
    std::optional<int> flashTime_;
    std::int32_t limitText_ = 0;
    std::int32_t alignment_ = 0;
};

// The properties of a text field, declared once (platform/core/PropertyTable.h):
// its own, after those of every control that shows text (RectControl.h).
// clang-format off
inline constexpr auto kTextFieldOwnProperties = ownProperties<TextField>(
    settable<&RectControl::SetTabStop>("TabStop"),
    settable<&TextField::SetBorder>("Border"),
    settable<&TextField::SetPassword>("Password"),
    storedProperty("UseFocusRing", PropertyType::Boolean),
    settable<&RectControl::SetTextColor>("TextColor"),
    settable<&RectControl::SetBackColor>("BackColor"),
    storedProperty("Format", PropertyType::String),
    settable<&TextField::SetCueText>("CueText"),
    settable<&TextField::SetText>("Text"),
    storedProperty("Mask", PropertyType::String),
    settable<&TextField::SetReadOnly>("ReadOnly"),
    settable<&TextField::SetLimitText>("LimitText"),
    storedProperty("AcceptTabs", PropertyType::Boolean),
    settable<&TextField::SetAlignment>("Alignment"),
    storedProperty("AutomaticallyCheckSpelling", PropertyType::Boolean),
    storedProperty("DataSource", PropertyType::String),
    storedProperty("DataField", PropertyType::String));
inline constexpr auto kTextFieldProperties =
    ClassProperties<TextField>::declare(kTextFieldOwnProperties, kTextStyleProperties);
// clang-format on

} // namespace platform
