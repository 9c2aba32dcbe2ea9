#pragma once
// A line: horizontal when the control is wider than high, else vertical. It
// shows on a light window whatever its thickness, one pixel included.
#include "platform/RectControl.h"
#include "platform/core/PropertyTable.h"

#include <QFrame>

namespace platform {

class Separator : public QFrame, public RectControl {
    Q_OBJECT
public:
    explicit Separator(QWidget* parent = nullptr);

    const PropertyTable& propertyTable() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// The properties of a separator, declared once (platform/core/PropertyTable.h):
// its own, after those of every control (RectControl.h).
// clang-format off
inline constexpr auto kSeparatorOwnProperties = ownProperties<Separator>(
    settable<&RectControl::SetTabStop>("TabStop"));
inline constexpr auto kSeparatorProperties =
    ClassProperties<Separator>::declare(kSeparatorOwnProperties, kCommonProperties);
// clang-format on

} // namespace platform
