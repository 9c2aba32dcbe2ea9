#pragma once
// A top-level window: a menu bar (when given one) above a content area in
// which the controls lie at window coordinates. A window class derives from
// Window, overrides the hooks Layout (menu bar and window properties) and
// CreateControls, and is built by Constructor(), which runs both hooks and
// lists the window as its class's implicit instance (GetImplicitWindow).
//
// Windows are created with new and delete themselves when closed; closing the
// last one ends the event loop with exit code 0. Each window is on the
// runtime's list from construction to destruction, so that RuntimeExit
// deletes those still open.
#include "platform/ControlClass.h"
#include "platform/ControlHolders.h"
#include "platform/core/PropertyTable.h"
#include "platform/core/PropertyTarget.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class QMenuBar;
class QVBoxLayout;

namespace platform {

class MenuBar;
class MenuBarView;
class RectControl;

class Window : public QWidget, public PropertyTarget, public ControlContainer {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // Builds the window: lists it under implicitName(), then runs Layout and
    // CreateControls, and shows it if the hooks made it Visible. An exception
    // from a hook unlists the window and passes on to the caller.
    void Constructor();
    // The name the window is listed under; by default the C++ class's.
    virtual QString implicitName() const;

    // The area that holds the controls, exactly Width x Height.
    QWidget* content() const { return content_; }

    // A new control of the class in this window, not yet registered.
    RectControl* New(ControlClass controlClass);
    // Registers the control under the name (also its object name).
    void AddControl(const QString& name, RectControl* control);
    // The control registered under exactly that name, or nullptr.
    RectControl* ControlByName(const QString& name) const override;
    // Every control made by New or registered, in creation order.
    std::vector<RectControl*> controls() const;

    std::shared_ptr<platform::MenuBar> MenuBar() const { return menuBar_; }
    void SetMenuBar(std::shared_ptr<platform::MenuBar> menuBar);
    // The widget showing the menu bar, or nullptr.
    QMenuBar* menuBarWidget() const;
    MenuBarView* menuBarView() const { return menuBarView_; }

    // Rebuilds Qt's focus chain from the controls' TabIndex: the window's
    // controls in TabIndex order, each tab panel followed by its pages'
    // controls, page by page, each page in TabIndex order. Runs by itself
    // before the window shows, activates or moves the focus with Tab.
    void updateTabOrder();
    void tabOrderChanged() override { tabOrderDirty_ = true; }
    void controlRenamed(RectControl* control, const QString& oldName) override;

    const PropertyTable& propertyTable() const override;

    // Window properties. Sizes are those of the content area.
    std::int32_t Width() const { return width_; }
    void SetWidth(std::int32_t width);
    std::int32_t Height() const { return height_; }
    void SetHeight(std::int32_t height);
    std::int32_t MinWidth() const { return minWidth_; }
    void SetMinWidth(std::int32_t width);
    std::int32_t MinHeight() const { return minHeight_; }
    void SetMinHeight(std::int32_t height);
    std::int32_t MaxWidth() const { return maxWidth_; }
    void SetMaxWidth(std::int32_t width);
    std::int32_t MaxHeight() const { return maxHeight_; }
    void SetMaxHeight(std::int32_t height);
    bool HasBackColor() const { return hasBackColor_; }
    void SetHasBackColor(bool has);
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);
    QString Title() const { return windowTitle(); }
    void SetTitle(const QString& title) { setWindowTitle(title); }
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool FullScreen() const { return fullScreen_; }
    void SetFullScreen(bool fullScreen);
    bool MenuBarVisible() const { return menuBarVisible_; }
    void SetMenuBarVisible(bool visible);
    bool CloseButton() const { return closeButton_; }
    void SetCloseButton(bool shown);
    bool Resizeable() const { return resizeable_; }
    void SetResizeable(bool resizeable);
    bool MaximizeButton() const { return maximizeButton_; }
    void SetMaximizeButton(bool shown);
    bool MinimizeButton() const { return minimizeButton_; }
    void SetMinimizeButton(bool shown);
    std::int32_t Placement() const { return storedInt("Placement", 0); }
    std::int32_t Frame() const { return storedInt("Frame", 0); }
    bool Composite() const { return storedBool("Composite", false); }
    bool LiveResize() const { return storedBool("LiveResize", true); }
    std::int32_t MacProcId() const { return storedInt("MacProcId", 0); }

protected:
    // The window hooks, run by Constructor; empty here.
    virtual void Layout() {}
    virtual void CreateControls() {}

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void remember(RectControl* control);
    void applyContentSize();
    void applyContentLimits();
    void applyWindowFlags();
    void applyBackground();
    int menuBarHeight(int width) const;

    QVBoxLayout* layout_;
    QWidget* content_;
    std::shared_ptr<platform::MenuBar> menuBar_;
    MenuBarView* menuBarView_ = nullptr; // a child of the window
    // Qt's own string hash is slow for names this short.
    struct NameHash {
        std::size_t operator()(const QString& name) const noexcept;
    };
    std::unordered_map<QString, QPointer<QWidget>, NameHash> registry_;
    std::vector<QPointer<QWidget>> controls_;
    bool tabOrderDirty_ = false;
    bool building_ = false; // Constructor is running the hooks

    std::int32_t width_ = 0, height_ = 0;
    std::int32_t minWidth_ = 0, minHeight_ = 0;
    std::int32_t maxWidth_ = 32000, maxHeight_ = 32000;
    bool hasBackColor_ = false;
    QColor backColor_;
    bool visible_ = false;
    bool fullScreen_ = false;
    bool menuBarVisible_ = true;
    bool closeButton_ = true;
    bool resizeable_ = true;
    bool maximizeButton_ = true;
    bool minimizeButton_ = true;
};

// The properties of a window, declared once (platform/core/PropertyTable.h).
// clang-format off
inline constexpr auto kWindowOwnProperties = ownProperties<Window>(
    storedProperty("Placement", PropertyType::Int32),
    settable<&Window::SetWidth>("Width"),
    settable<&Window::SetHeight>("Height"),
    settable<&Window::SetMinWidth>("MinWidth"),
    settable<&Window::SetMinHeight>("MinHeight"),
    settable<&Window::SetMaxWidth>("MaxWidth"),
    settable<&Window::SetMaxHeight>("MaxHeight"),
    storedProperty("Frame", PropertyType::Int32),
    storedProperty("Composite", PropertyType::Boolean),
    settable<&Window::SetHasBackColor>("HasBackColor"),
    settable<&Window::SetBackColor>("BackColor"),
    settable<&Window::SetTitle>("Title"),
    settable<&Window::SetVisible>("Visible"),
    settable<&Window::SetFullScreen>("FullScreen"),
    settable<&Window::SetMenuBarVisible>("MenuBarVisible"),
    settable<&Window::SetCloseButton>("CloseButton"),
    settable<&Window::SetResizeable>("Resizeable"),
    storedProperty("LiveResize", PropertyType::Boolean),
    settable<&Window::SetMaximizeButton>("MaximizeButton"),
    settable<&Window::SetMinimizeButton>("MinimizeButton"),
    storedProperty("MacProcId", PropertyType::Int32));
inline constexpr auto kWindowProperties = ClassProperties<Window>::declare(kWindowOwnProperties);
// clang-format on

// The open window listed under the name, or nullptr.
Window* GetImplicitWindow(const QString& name);

} // namespace platform
