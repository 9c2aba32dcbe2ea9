#pragma once
// A static text. Line breaks in its text are "\r".
#include "platform/RectControl.h"
#include "platform/core/PropertyTable.h"

#include <QLabel>

namespace platform {

class Label : public QLabel, public RectControl {
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    const PropertyTable& propertyTable() const override;

    QString Text() const { return text_; }
    void SetText(const QString& text);
    // 0 left, 1 centre, 2 right.
    std::int32_t TextAlign() const { return textAlign_; }
    void SetTextAlign(std::int32_t alignment);
    bool MultiLine() const { return wordWrap(); }
    void SetMultiLine(bool multiLine) { setWordWrap(multiLine); }
    bool Selectable() const { return selectable_; }
    void SetSelectable(bool selectable);
    bool Transparent() const { return storedBool("Transparent", false); }

private:
    QString text_;
    std::int32_t textAlign_ = 0;
    bool selectable_ = false;
};

// The properties of a label, declared once (platform/core/PropertyTable.h):
// its own, after those of every control that shows text (RectControl.h).
// clang-format off
inline constexpr auto kLabelOwnProperties = ownProperties<Label>(
    settable<&Label::SetText>("Text"),
    settable<&Label::SetTextAlign>("TextAlign"),
    settable<&RectControl::SetTextColor>("TextColor"),
    settable<&Label::SetMultiLine>("MultiLine"),
    settable<&Label::SetSelectable>("Selectable"),
    storedProperty("Transparent", PropertyType::Boolean),
    storedProperty("DataSource", PropertyType::String),
    storedProperty("DataField", PropertyType::String));
inline constexpr auto kLabelProperties =
    ClassProperties<Label>::declare(kLabelOwnProperties, kTextStyleProperties);
// clang-format on

} // namespace platform
