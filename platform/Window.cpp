/*
 * Builds a window as a content widget inside a zero-margin vertical layout, with an optional menu
 * bar placed as the layout's menu bar above it; the size properties apply to the content, and the
 * window is resized to the content plus the menu bar's height. A process-wide list maps implicit
 * names to live windows through guarded pointers, while each window keeps its controls in creation
 * order and a name registry for lookup. Constructor() must follow construction to run the hooks,
 * deferring Visible until the controls exist. The focus chain is rebuilt lazily whenever it is
 * marked dirty, and Enter or Escape click the Default or Cancel button.
 */
#include "platform/Window.h"

#include "platform/ControlClasses.h"
#include "platform/MenuBar.h"
#include "platform/MenuBarView.h"
#include "platform/PushButton.h"
#include "platform/RectControl.h"
#include "platform/Runtime.h"
#include "platform/TabPanel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <string_view>
#include <typeinfo>

namespace platform {

namespace {

// The guarded pointer turns null when its window is destroyed, so a stale entry is skipped by
// GetImplicitWindow and purged by the next unlist.
struct ImplicitEntry {
    QString name;
    QPointer<Window> window;
};

// A function-local static, so the list is built on first use.
std::vector<ImplicitEntry>& implicitWindows() {
    static std::vector<ImplicitEntry> windows;
    return windows;
}

// Removes this window's entries and, in the same pass, every entry whose window is already gone.
void unlist(const Window* window) {
    auto& windows = implicitWindows();
    std::erase_if(windows, [window](const ImplicitEntry& entry) {
        return entry.window.isNull() || entry.window == window;
    });
}

// Qt's largest widget size; the window sizes of property lists stay below it.
int boundedSize(std::int32_t size) {
    // Negative sizes become 0 and huge ones QWIDGETSIZE_MAX (16777215); the default maximum of
    // 32000 passes unchanged.
    return std::clamp<std::int32_t>(size, 0, QWIDGETSIZE_MAX);
}

// Stable, so controls with the same TabIndex keep their creation order: two controls at TabIndex 0
// stay first-made first.
void sortByTabIndex(std::vector<RectControl*>& controls) {
    std::stable_sort(controls.begin(), controls.end(),
                     [](RectControl* a, RectControl* b) { return a->TabIndex() < b->TabIndex(); });
}

} // namespace

// Linear search; when two live windows share a name, the one listed earlier is returned.
Window* GetImplicitWindow(const QString& name) {
    for (const ImplicitEntry& entry : implicitWindows()) {
        if (entry.window && entry.name == name)
            return entry.window;
    }
    return nullptr;
}

Window::Window(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Closing deletes the window, so no raw pointer to it may be kept past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The content's minimum and maximum sizes become the window's.
    layout_->setSizeConstraint(QLayout::SetMinAndMaxSize);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    layout_->addWidget(content_);
    // The filter lets eventFilter see the content's resizes, which the user's resizing of the
    // window causes.
    content_->installEventFilter(this);
    // Set directly rather than through the setters; the three apply calls then push flags, limits
    // and size once each.
    width_ = 300;
    height_ = 300;
    applyWindowFlags();
    applyContentLimits();
    applyContentSize();
    RuntimeAddWindow(this);
}

Window::~Window() {
    RuntimeRemoveWindow(this);
    // Unlisted at once, so GetImplicitWindow cannot return a window being destroyed.
    unlist(this);
    // The view watches the focus, which moves while the children go.
    delete menuBarView_;
    menuBarView_ = nullptr;
    // The controls go while the window they know as their container is
    // still whole.
    delete content_;
    content_ = nullptr;
}

void Window::Constructor() {
    // Listed before the hooks run, so that a hook asking for its class's
    // implicit window finds this one instead of building another.
    unlist(this);
    implicitWindows().push_back({implicitName(), this});
    // A Visible set by the hooks takes effect once the controls exist: built
    // in a hidden window, they are laid out and shown once instead of after
    // every property.
    building_ = true;
    // On an exception the build flag is cleared and the entry removed before rethrowing, so a
    // half-built window is never found by name.
    try {
        Layout();
        CreateControls();
    } catch (...) {
        building_ = false;
        unlist(this);
        throw;
    }
    building_ = false;
    // The chain is built once, after every hook-made control exists.
    updateTabOrder();
    if (visible_)
        SetVisible(true);
}

QString Window::implicitName() const {
    // typeid of *this gives the most derived class, so each window class is listed under its own
    // name.
    return typeName(typeid(*this));
}

std::size_t Window::NameHash::operator()(const QString& name) const noexcept {
    // Hashes the UTF-16 code units directly; equal strings have equal units and so equal hashes.
    return std::hash<std::u16string_view>{}(
        std::u16string_view(reinterpret_cast<const char16_t*>(name.constData()),
                            static_cast<std::size_t>(name.size())));
}

RectControl* Window::New(ControlClass controlClass) {
    // The control is a child of the content area; it has no name here, so ControlByName finds it
    // only after AddControl.
    RectControl* control = controlClassRow(controlClass).create(content_);
    remember(control);
    // A child made after its window is showing stays hidden until shown.
    control->updateShown();
    return control;
}

void Window::AddControl(const QString& name, RectControl* control) {
    if (!control)
        throw NilObjectException("cannot register a nil control as \"" + name.toStdString() + "\"");
    QWidget* widget = control->controlWidget();
    if (widget->parentWidget() != content_) {
        // Reparenting hides a widget in Qt, hence updateShown afterwards.
        widget->setParent(content_);
        control->updateShown();
    }
    widget->setObjectName(name);
    // A second control under a taken name replaces the first in the registry, though the first
    // stays in controls().
    registry_.insert_or_assign(name, widget);
    // remember skips a widget already listed, so registering a control made by New does not list
    // it twice.
    remember(control);
}

RectControl* Window::ControlByName(const QString& name) const {
    const auto it = registry_.find(name);
    // A registered widget since deleted yields nullptr rather than a dangling control.
    if (it == registry_.end() || it->second.isNull())
        return nullptr;
    return RectControl::fromWidget(it->second.data());
}

std::vector<RectControl*> Window::controls() const {
    std::vector<RectControl*> result;
    // Widgets that are gone, or whose fromWidget gives no control, are left out.
    for (const QPointer<QWidget>& widget : controls_) {
        if (RectControl* control = widget ? RectControl::fromWidget(widget) : nullptr)
            result.push_back(control);
    }
    return result;
}

void Window::remember(RectControl* control) {
    control->setContainer(this, this);
    QWidget* widget = control->controlWidget();
    if (std::find(controls_.begin(), controls_.end(), widget) == controls_.end())
        controls_.emplace_back(widget);
    // The chain is rebuilt on the next show, activation or Tab, not now.
    tabOrderDirty_ = true;
}

void Window::controlRenamed(RectControl* control, const QString& oldName) {
    const auto it = registry_.find(oldName);
    // Moves the entry only when the old name was this very control's; otherwise the registry is
    // left as is.
    if (it == registry_.end() || it->second.data() != control->controlWidget())
        return;
    registry_.erase(it);
    registry_.insert_or_assign(control->Name(), control->controlWidget());
}

void Window::SetMenuBar(std::shared_ptr<platform::MenuBar> menuBar) {
    if (menuBarView_) {
        // The bar is detached from the layout before its widget is deleted; a null menu bar simply
        // leaves none.
        layout_->setMenuBar(nullptr);
        delete menuBarView_->menuBar();
        delete menuBarView_;
        menuBarView_ = nullptr;
    }
    menuBar_ = std::move(menuBar);
    if (menuBar_) {
        menuBarView_ = new MenuBarView(this, menuBar_);
        layout_->setMenuBar(menuBarView_->menuBar());
        menuBarView_->menuBar()->setVisible(menuBarVisible_);
    }
    // The window's height includes the menu bar's, so it is recomputed after any change.
    applyContentSize();
}

QMenuBar* Window::menuBarWidget() const {
    return menuBarView_ ? menuBarView_->menuBar() : nullptr;
}

void Window::updateTabOrder() {
    // Cleared first, so a request for a rebuild made during this one is not lost.
    tabOrderDirty_ = false;
    std::vector<RectControl*> onWindow;
    for (RectControl* control : controls()) {
        // Controls on a tab panel's page are left to that panel's recursion below.
        if (!control->PagePanel())
            onWindow.push_back(control);
    }
    sortByTabIndex(onWindow);

    std::vector<QWidget*> chain;
    // Recursive, so panels nested on pages add their own pages' controls. Example: A (TabIndex 0),
    // panel P (1), B (2), with C on P's page 0 and D on page 1, give A, P, C, D, B.
    std::function<void(RectControl*)> add = [&](RectControl* control) {
        chain.push_back(control->controlWidget());
        auto* panel = dynamic_cast<TabPanel*>(control);
        if (!panel)
            return;
        std::vector<RectControl*> onPages;
        for (RectControl* pageControl : panel->pageControls()) {
            if (pageControl->PagePanel() == panel)
                onPages.push_back(pageControl);
        }
        std::stable_sort(onPages.begin(), onPages.end(), [](RectControl* a, RectControl* b) {
            if (a->TabPanelIndex() != b->TabPanelIndex())
                return a->TabPanelIndex() < b->TabPanelIndex();
            return a->TabIndex() < b->TabIndex();
        });
        for (RectControl* pageControl : onPages)
            add(pageControl);
    };
    for (RectControl* control : onWindow)
        add(control);
    // Links consecutive widgets pairwise; with fewer than two, nothing changes.
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

const PropertyTable& Window::propertyTable() const {
    // One table, built on first use and shared by every window.
    static const PropertyTable table(kWindowProperties);
    return table;
}

void Window::SetWidth(std::int32_t width) {
    width_ = width;
    // Limits before size: a fixed-size window's content is fixed at the new size before the window
    // is resized.
    applyContentLimits();
    applyContentSize();
}

void Window::SetHeight(std::int32_t height) {
    height_ = height;
    applyContentLimits();
    applyContentSize();
}

void Window::SetMinWidth(std::int32_t width) {
    minWidth_ = width;
    // Min and max take effect only while Resizeable; otherwise the content stays fixed at Width x
    // Height.
    applyContentLimits();
}

void Window::SetMinHeight(std::int32_t height) {
    minHeight_ = height;
    applyContentLimits();
}

void Window::SetMaxWidth(std::int32_t width) {
    maxWidth_ = width;
    applyContentLimits();
}

void Window::SetMaxHeight(std::int32_t height) {
    maxHeight_ = height;
    applyContentLimits();
}

void Window::SetHasBackColor(bool has) {
    hasBackColor_ = has;
    applyBackground();
}

void Window::SetBackColor(const QColor& color) {
    backColor_ = color;
    applyBackground();
}

void Window::SetVisible(bool visible) {
    visible_ = visible;
    // While the hooks run, only the value is kept; Constructor shows the window afterwards.
    if (building_)
        return;
    if (!visible)
        hide();
    else if (fullScreen_)
        showFullScreen();
    else
        show();
}

void Window::SetFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    // Hidden windows only record the value; a later SetVisible(true) shows them full screen.
    if (!isVisible())
        return;
    if (fullScreen)
        showFullScreen();
    else
        showNormal();
}

void Window::SetMenuBarVisible(bool visible) {
    menuBarVisible_ = visible;
    if (QMenuBar* bar = menuBarWidget())
        bar->setVisible(visible);
    applyContentSize();
}

void Window::SetCloseButton(bool shown) {
    closeButton_ = shown;
    applyWindowFlags();
}

void Window::SetResizeable(bool resizeable) {
    resizeable_ = resizeable;
    // Switches the content between fixed and min/max limits, and adds or drops the maximize
    // button.
    applyContentLimits();
    applyWindowFlags();
}

void Window::SetMaximizeButton(bool shown) {
    maximizeButton_ = shown;
    applyWindowFlags();
}

void Window::SetMinimizeButton(bool shown) {
    minimizeButton_ = shown;
    applyWindowFlags();
}

int Window::menuBarHeight(int width) const {
    QMenuBar* bar = menuBarWidget();
    if (!bar || !menuBarVisible_)
        return 0;
    // As QLayout itself measures the menu bar it places above the content.
    int height = bar->heightForWidth(std::max(width, bar->minimumWidth()));
    // heightForWidth gives -1 for a bar without height-for-width, so the size hint is used
    // instead.
    if (height < 0)
        height = bar->sizeHint().height();
    return std::clamp(height, std::max(0, bar->minimumSizeHint().height()), bar->maximumHeight());
}

void Window::applyContentSize() {
    const int width = boundedSize(width_);
    const int height = boundedSize(height_);
    // A fixed-size content must change before the layout recomputes the window's constraints from
    // it.
    if (!resizeable_)
        content_->setFixedSize(width, height);
    layout_->invalidate();
    layout_->activate();
    // Example: a 300 x 300 content with a 24-pixel menu bar makes a 300 x 324 window.
    resize(width, height + menuBarHeight(width));
    layout_->invalidate();
    layout_->activate();
}

void Window::applyContentLimits() {
    if (resizeable_) {
        content_->setMinimumSize(boundedSize(minWidth_), boundedSize(minHeight_));
        content_->setMaximumSize(boundedSize(maxWidth_), boundedSize(maxHeight_));
    } else {
        // Leaving Resizeable later overwrites this fixed size with the min and max.
        content_->setFixedSize(boundedSize(width_), boundedSize(height_));
    }
}

void Window::applyWindowFlags() {
    Qt::WindowFlags flags =
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    if (closeButton_)
        flags |= Qt::WindowCloseButtonHint;
    if (minimizeButton_)
        flags |= Qt::WindowMinimizeButtonHint;
    if (maximizeButton_ && resizeable_)
        flags |= Qt::WindowMaximizeButtonHint;
    // Unchanged flags return early, since setWindowFlags would hide the window.
    if (flags == windowFlags())
        return;
    // Changing the flags hides a shown window; show it again.
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown)
        SetVisible(true);
}

void Window::applyBackground() {
    QPalette palette = content_->palette();
    // With HasBackColor but no valid colour, the window's own colour is filled in.
    if (hasBackColor_ && backColor_.isValid())
        palette.setColor(QPalette::Window, backColor_);
    else
        palette.setColor(QPalette::Window, this->palette().color(QPalette::Window));
    content_->setPalette(palette);
    // The content paints its background only when HasBackColor is set.
    content_->setAutoFillBackground(hasBackColor_);
}

bool Window::event(QEvent* event) {
    // The lazy rebuild point for showing and activation.
    if ((event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) &&
        tabOrderDirty_)
        updateTabOrder();
    return QWidget::event(event);
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    // A size the user gives the window is the content's new size.
    if (watched == content_ && event->type() == QEvent::Resize && isVisible() && !isMinimized()) {
        width_ = content_->width();
        height_ = content_->height();
    }
    return QWidget::eventFilter(watched, event);
}

bool Window::focusNextPrevChild(bool next) {
    // Tab moves along a chain rebuilt from the latest TabIndex values.
    if (tabOrderDirty_)
        updateTabOrder();
    return QWidget::focusNextPrevChild(next);
}

void Window::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A refused close leaves the window listed and findable.
    if (event->isAccepted())
        unlist(this);
}

void Window::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    // Keypad Enter counts as Enter; any other modifier leaves the key to Qt.
    if ((enter || escape) && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The first visible, enabled Default (for Enter) or Cancel (for Escape) button in creation
        // order is clicked; with none, Qt handles the key.
        for (RectControl* control : controls()) {
            auto* button = dynamic_cast<platform::PushButton*>(control);
            if (button && (enter ? button->Default() : button->Cancel()) && button->isVisible() &&
                button->isEnabled()) {
                button->click();
                event->accept();
                return;
            }
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace platform
