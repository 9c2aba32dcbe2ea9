#pragma once
// A line: horizontal when the control is wider than high, else vertical. It
// shows on a light window whatever its thickness, one pixel included.
#include "platform/RectControl.h"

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

} // namespace platform
