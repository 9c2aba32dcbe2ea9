#pragma once
// A line: horizontal when the control is wider than high, else vertical.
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
};

} // namespace platform
