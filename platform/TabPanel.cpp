/*
 * Builds a tab panel whose pages are empty widgets, rebuilt from the caption text, and tracks
 * weakly the sibling controls placed on its pages. Any change of current page, shown state or
 * captions makes each page control still alive recompute whether it shows, through updateShown.
 */
#include "platform/TabPanel.h"

#include <QTabBar>

namespace platform {

TabPanel::TabPanel(QWidget* parent) : QTabWidget(parent), RectControl(this) {
    connect(this, &QTabWidget::currentChanged, this, [this] { updatePageControls(); });
}

const PropertyTable& TabPanel::propertyTable() const {
    static const PropertyTable table(kTabPanelProperties);
    return table;
}

void TabPanel::SetTabDefinition(const QString& definition) {
    tabDefinition_ = definition;
    QString lines = definition;
    // Every line-break form becomes "\r" before splitting: "A\r\nB\nC" becomes "A\rB\rC", three
    // captions.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\r"))
        .replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList captions = lines.split(QLatin1Char('\r'));
    // The last caption ends the text; a break after it starts no page.
    if (!captions.isEmpty() && captions.last().isEmpty())
        captions.removeLast();
    {
        // Blocking signals keeps each removal and addition from emitting currentChanged; the page
        // controls are updated once, after the rebuild.
        const QSignalBlocker blocker(this);
        while (count() > 0) {
            QWidget* page = QTabWidget::widget(0);
            removeTab(0);
            delete page;
        }
        for (const QString& caption : captions) {
            QString shown = caption;
            // Doubling "&" shows it literally instead of making it a mnemonic.
            addTab(new QWidget, shown.replace(QLatin1Char('&'), QLatin1String("&&")));
        }
        // value_ may lie outside the pages; it is applied whenever captions later make it valid.
        if (value_ >= 0 && value_ < count())
            setCurrentIndex(value_);
    }
    updatePageControls();
}

std::int32_t TabPanel::Value() const {
    // With no pages currentIndex is -1, so the requested page is reported instead.
    return count() > 0 ? currentIndex() : value_;
}

void TabPanel::SetValue(std::int32_t page) {
    value_ = page;
    if (page >= 0 && page < count())
        setCurrentIndex(page);
}

bool TabPanel::showsPage(std::int32_t page) const {
    // Page 1 is index 0.
    return isShown() && page >= 1 && currentIndex() == page - 1;
}

bool TabPanel::enablesPage(std::int32_t) const {
    return isEnabledHere();
}

QList<RectControl*> TabPanel::pageControls() const {
    QList<RectControl*> controls;
    for (const QPointer<QWidget>& widget : pageControls_) {
        if (RectControl* control = widget ? RectControl::fromWidget(widget) : nullptr)
            controls.append(control);
    }
    return controls;
}

void TabPanel::addPageControl(RectControl* control) {
    QWidget* widget = control->controlWidget();
    if (!pageControls_.contains(widget))
        pageControls_.append(widget);
    // Page controls are the panel's siblings; they must lie above it.
    widget->raise();
}

void TabPanel::removePageControl(RectControl* control) {
    pageControls_.removeAll(control->controlWidget());
}

void TabPanel::shownChanged() {
    updatePageControls();
}

void TabPanel::applyFont(const QFont& font) {
    setFont(font);
    tabBar()->setFont(font);
}

void TabPanel::updatePageControls() {
    // Destroyed controls leave null pointers; they are pruned before the update.
    pageControls_.removeIf([](const QPointer<QWidget>& widget) { return widget.isNull(); });
    for (RectControl* control : pageControls())
        control->updateShown();
}

} // namespace platform
