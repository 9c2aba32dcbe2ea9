#pragma once
// A push button. A click raises its Action event (EventId::Action).
#include "platform/RectControl.h"
#include "platform/core/PropertyTable.h"

#include <QPushButton>

namespace platform {

class PushButton : public QPushButton, public RectControl {
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);

    const PropertyTable& propertyTable() const override;
    bool acceptsEvent(EventId event) const override;

    // The caption is shown as given: "&" is no mnemonic.
    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    // The default button answers Return, the cancel button Escape, in its window.
    bool Default() const { return isDefault(); }
    void SetDefault(bool isDefaultButton);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel) { cancel_ = cancel; }
    std::int32_t ButtonStyle() const { return storedInt("ButtonStyle", 0); }

private:
    void raiseAction();

    QString caption_;
    bool cancel_ = false;
};

// The properties of a push button, declared once (platform/core/PropertyTable.h):
// its own, after those of every control that shows text (RectControl.h).
// clang-format off
inline constexpr auto kPushButtonOwnProperties = ownProperties<PushButton>(
    settable<&RectControl::SetTabStop>("TabStop"),
    settable<&PushButton::SetCaption>("Caption"),
    settable<&PushButton::SetDefault>("Default"),
    settable<&PushButton::SetCancel>("Cancel"),
    storedProperty("ButtonStyle", PropertyType::Int32));
inline constexpr auto kPushButtonProperties =
    ClassProperties<PushButton>::declare(kPushButtonOwnProperties, kTextStyleProperties);
// clang-format on

} // namespace platform
