#include "platform/RectControl.h"

#include "platform/ControlHolders.h"
#include "platform/core/Exceptions.h"

#include <QApplication>
#include <QFont>
#include <QWidget>
#include <algorithm>
#include <unordered_map>

namespace platform {

namespace {

// Each control by the widget it is. A cross-cast from a widget to its
// control walks both class trees (some 560 instructions), and the window's
// lookups by name make some 500 of them on the way to the first window.
std::unordered_map<const QWidget*, RectControl*>& controlsByWidget() {
    static std::unordered_map<const QWidget*, RectControl*> controls;
    return controls;
}

} // namespace

RectControl::RectControl(QWidget* self) : self_(self), basePolicy_(self->focusPolicy()) {
    controlsByWidget().emplace(self, this);
}

RectControl::~RectControl() {
    controlsByWidget().erase(self_);
    if (panelWidget_)
        panel_->removePageControl(this);
}

void RectControl::Constructor() {}

void RectControl::setContainer(ControlContainer* container, QWidget* widget) {
    container_ = container;
    containerWidget_ = widget;
}

RectControl* RectControl::fromWidget(QWidget* widget) {
    const auto found = controlsByWidget().find(widget);
    return found == controlsByWidget().end() ? nullptr : found->second;
}

const PropertyTable& RectControl::propertyTable() const {
    static const PropertyTable table(kCommonProperties);
    return table;
}

QString RectControl::Name() const {
    return self_->objectName();
}

void RectControl::SetName(const QString& name) {
    const QString old = self_->objectName();
    self_->setObjectName(name);
    if (ControlContainer* holder = container())
        holder->controlRenamed(this, old);
}

void RectControl::SetLeft(std::int32_t left) {
    left_ = left;
    applyGeometry();
}

void RectControl::SetTop(std::int32_t top) {
    top_ = top;
    applyGeometry();
}

void RectControl::SetWidth(std::int32_t width) {
    width_ = width;
    applyGeometry();
}

void RectControl::SetHeight(std::int32_t height) {
    height_ = height;
    applyGeometry();
}

void RectControl::applyGeometry() {
    self_->setGeometry(left_, top_, std::max(0, width_), std::max(0, height_));
}

void RectControl::SetTabPanelIndex(std::int32_t page) {
    tabPanelIndex_ = page;
    updateShown();
    tabOrderChanged();
}

void RectControl::SetInitialParent(const QString& name) {
    PageHolder* panel = nullptr;
    QWidget* panelWidget = nullptr;
    if (!name.isEmpty()) {
        ControlContainer* holder = container();
        RectControl* parent = holder ? holder->ControlByName(name) : nullptr;
        if (!parent)
            throw NilObjectException("no control named \"" + name.toStdString() + "\" to hold \"" +
                                     Name().toStdString() + "\"");
        // Only a control with pages holds others; inside any other control
        // this one simply stays on the window.
        if (parent != this)
            panel = parent->pageHolder();
        if (panel)
            panelWidget = parent->controlWidget();
    }
    initialParent_ = name;
    if (panelWidget != panelWidget_) {
        if (panelWidget_)
            panel_->removePageControl(this);
        panel_ = panel;
        panelWidget_ = panelWidget;
        if (panelWidget_)
            panel_->addPageControl(this);
    }
    updateShown();
    tabOrderChanged();
}

PageHolder* RectControl::pageHolder() {
    return dynamic_cast<PageHolder*>(this);
}

PageHolder* RectControl::PagePanel() const {
    return tabPanelIndex_ >= 1 && panelWidget_ ? panel_ : nullptr;
}

void RectControl::SetTabIndex(std::int32_t index) {
    tabIndex_ = index;
    tabOrderChanged();
}

void RectControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    // A widget that never takes the focus (a picture, a line) stays out of
    // the Tab chain whatever its TabStop says.
    if (basePolicy_ == Qt::NoFocus)
        return;
    const int policy = tabStop ? (basePolicy_ | Qt::TabFocus) : (basePolicy_ & ~Qt::TabFocus);
    self_->setFocusPolicy(static_cast<Qt::FocusPolicy>(policy));
}

void RectControl::SetVisible(bool visible) {
    visible_ = visible;
    updateShown();
}

void RectControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    updateShown();
}

bool RectControl::isShown() const {
    if (!visible_)
        return false;
    if (PageHolder* panel = PagePanel())
        return panel->showsPage(tabPanelIndex_);
    return true;
}

bool RectControl::isEnabledHere() const {
    if (!enabled_)
        return false;
    if (PageHolder* panel = PagePanel())
        return panel->enablesPage(tabPanelIndex_);
    return true;
}

void RectControl::updateShown() {
    const bool shown = isShown();
    const bool enabled = isEnabledHere();
    // Only this class shows, hides, enables and disables the widget, so the
    // state last given is the widget's.
    if (applied_ && applied_->shown == shown && applied_->enabled == enabled)
        return;
    applied_ = AppliedState{shown, enabled};
    // A child that was never hidden shows with its window; showing it while
    // the window is still hidden (being built) would only do the work twice.
    const QWidget* parent = self_->parentWidget();
    const bool showsWithParent =
        !self_->testAttribute(Qt::WA_WState_ExplicitShowHide) && parent && !parent->isVisible();
    if (!(shown && showsWithParent))
        self_->setVisible(shown);
    self_->setEnabled(enabled);
    shownChanged();
}

QString RectControl::HelpTag() const {
    return self_->toolTip();
}

void RectControl::SetHelpTag(const QString& text) {
    self_->setToolTip(text);
}

void RectControl::SetTextFont(const QString& family) {
    style_.font = family;
    applyTextStyle();
}

void RectControl::SetTextSize(double size) {
    style_.size = size;
    applyTextStyle();
}

void RectControl::SetTextUnit(std::int32_t unit) {
    style_.unit = unit;
    applyTextStyle();
}

void RectControl::SetBold(bool bold) {
    style_.bold = bold;
    applyTextStyle();
}

void RectControl::SetItalic(bool italic) {
    style_.italic = italic;
    applyTextStyle();
}

void RectControl::SetUnderline(bool underline) {
    style_.underline = underline;
    applyTextStyle();
}

void RectControl::applyTextStyle() {
    // A font change makes Qt relayout and repolish the widget, and a list
    // mostly gives the style the control already has: skip those. A control
    // whose style is the default keeps the font its widget inherits.
    if (style_ == appliedStyle_)
        return;
    appliedStyle_ = style_;
    QFont font = QApplication::font(self_);
    if (!style_.font.isEmpty() &&
        style_.font.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0)
        font.setFamilies({style_.font});
    if (style_.size > 0) {
        switch (style_.unit) {
        case 1:
            font.setPixelSize(std::max(1, qRound(style_.size)));
            break;
        case 3:
            font.setPointSizeF(style_.size * 72.0);
            break;
        case 4:
            font.setPointSizeF(style_.size * 72.0 / 25.4);
            break;
        default:
            font.setPointSizeF(style_.size);
            break;
        }
    }
    font.setBold(style_.bold);
    font.setItalic(style_.italic);
    font.setUnderline(style_.underline);
    applyFont(font);
}

void RectControl::applyFont(const QFont& font) {
    self_->setFont(font);
}

void RectControl::SetTextColor(const QColor& color) {
    textColor_ = color;
    setPaletteColor(textRole(), color);
}

void RectControl::SetBackColor(const QColor& color) {
    backColor_ = color;
    if (setPaletteColor(backRole(), color) && backRole() == QPalette::Window)
        self_->setAutoFillBackground(true);
}

bool RectControl::setPaletteColor(QPalette::ColorRole role, const QColor& color) {
    // A colour the widget already shows is left as it is: setting a palette
    // costs Qt a copy, a resolve and a change event down the widget's
    // children, and lists mostly give the colours the widget has anyway.
    if (self_->palette().color(role) == color)
        return false;
    QPalette palette = self_->palette();
    palette.setColor(role, color);
    self_->setPalette(palette);
    return true;
}

bool RectControl::acceptsEvent(EventId) const {
    return false;
}

std::shared_ptr<Delegate> RectControl::eventHandler(EventId event) const {
    const auto it = handlers_.find(event);
    return it == handlers_.end() ? nullptr : it->second;
}

void RectControl::bindEventHandler(EventId event, std::shared_ptr<Delegate> delegate) {
    handlers_[event] = std::move(delegate);
}

void RectControl::tabOrderChanged() {
    if (ControlContainer* holder = container())
        holder->tabOrderChanged();
}

} // namespace platform
