/*
 * Records whether the base Layout left the window visible, hides it, and shows it again after the
 * base CreateControls.
 */
#include "DeferredShowMein.h"

void DeferredShowMein::Layout() {
    window::mein::Layout();
    showAfterControls_ = isVisible();
    if (showAfterControls_)
        QWidget::hide();
}

void DeferredShowMein::CreateControls() {
    window::mein::CreateControls();
    if (showAfterControls_)
        QWidget::show();
}
