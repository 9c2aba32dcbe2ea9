#include "platform/TextDrop.h"

#include "platform/EditableText.h"
#include "platform/TextArea.h"
#include "platform/TextPaste.h"
#include "platform/x11/XDropHandler.h"

#include <QLineEdit>
#include <QWidget>
#include <memory>

namespace platform {

namespace {

// The editable text control under `pixel` of the top-level `window`, and
// the insert that puts a text in at that point; an empty one where there is
// none.
XDropHandler::Insert textControlAt(WId window, QPoint pixel) {
    QWidget* top = QWidget::find(window);
    if (!top)
        return {};
    const qreal ratio = top->devicePixelRatioF();
    const QPoint local = QPointF(pixel.x() / ratio, pixel.y() / ratio).toPoint();
    for (QWidget* widget = top->childAt(local); widget; widget = widget->parentWidget()) {
        auto* line = qobject_cast<QLineEdit*>(widget);
        auto* area = qobject_cast<TextArea*>(widget);
        if (line || area) {
            if (!isEditableText(widget) || !widget->acceptDrops())
                return {};
            const QPoint at = widget->mapFrom(top, local);
            const int position =
                line ? line->cursorPositionAt(at)
                     : area->cursorForPosition(area->viewport()->mapFrom(area, at)).position();
            return [place = std::make_shared<PendingInsert>(widget, position, position)](
                       const QString& text) { return place->insert(text); };
        }
        if (widget == top)
            break;
    }
    return {};
}

} // namespace

void acceptForeignTextDrops() {
    XDropHandler::ensure(textControlAt);
}

} // namespace platform
