#pragma once
// What every control has, whatever its widget: name, place in window
// coordinates, page of a tab panel, tab order, visibility, help tag, text
// style and its event bindings. Each control class is a Qt widget and a
// RectControl; the widget is given to the constructor.
//
// Property accessors are named after the properties: X() reads, SetX() sets.
#include "platform/core/PropertyTable.h"
#include "platform/core/PropertyTarget.h"

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

class ControlContainer;
class Delegate;
class PageHolder;
enum class EventId;

class RectControl : public PropertyTarget {
public:
    explicit RectControl(QWidget* self);
    ~RectControl() override;
    RectControl(const RectControl&) = delete;
    RectControl& operator=(const RectControl&) = delete;

    // Completes construction. Controls are usable as soon as they exist, so
    // this changes nothing; it is the step callers run after Window::New.
    virtual void Constructor();

    QWidget* controlWidget() const { return self_; }
    // The pages this control holds others on, or nullptr: the control as a
    // PageHolder. Asked of the holder of each control placed on a page; a
    // tab panel answers without the cross-cast (some 800 instructions).
    virtual PageHolder* pageHolder();
    // The window (or other container) that took the control in, or nullptr.
    ControlContainer* container() const { return containerWidget_.isNull() ? nullptr : container_; }
    // Called by a container taking the control in (Window::New, AddControl);
    // the tie lasts as long as widget, the container's own.
    void setContainer(ControlContainer* container, QWidget* widget);

    const PropertyTable& propertyTable() const override;

    // Identity. Name is the widget's object name.
    QString Name() const;
    void SetName(const QString& name);
    std::int32_t Index() const { return storedInt("Index", INT32_MIN); }

    // Place and size, in window coordinates (the window's content).
    std::int32_t Left() const { return left_; }
    std::int32_t Top() const { return top_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    void SetLeft(std::int32_t left);
    void SetTop(std::int32_t top);
    void SetWidth(std::int32_t width);
    void SetHeight(std::int32_t height);
    bool LockLeft() const { return storedBool("LockLeft", true); }
    bool LockTop() const { return storedBool("LockTop", true); }
    bool LockRight() const { return storedBool("LockRight", false); }
    bool LockBottom() const { return storedBool("LockBottom", false); }

    // Page of a tab panel: TabPanelIndex k (from 1) with InitialParent naming
    // a control with pages (a PageHolder, such as a tab panel) of the same
    // window puts the control on page k of that holder; it is then shown only
    // while that page is current.
    std::int32_t TabPanelIndex() const { return tabPanelIndex_; }
    void SetTabPanelIndex(std::int32_t page);
    QString InitialParent() const { return initialParent_; }
    // Throws NilObjectException when the window has no control of that name.
    void SetInitialParent(const QString& name);
    // The panel whose page holds the control, or nullptr.
    PageHolder* PagePanel() const;

    // Keyboard focus order among the controls of the same parent.
    std::int32_t TabIndex() const { return tabIndex_; }
    void SetTabIndex(std::int32_t index);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool AutoDeactivate() const { return storedBool("AutoDeactivate", true); }
    QString HelpTag() const;
    void SetHelpTag(const QString& text);

    // Text style. TextFont "System" (or empty) is the application's font;
    // TextSize 0 is its size. TextUnit: 0 default (points), 1 pixels,
    // 2 points, 3 inches, 4 millimetres.
    QString TextFont() const { return style_.font; }
    void SetTextFont(const QString& family);
    double TextSize() const { return style_.size; }
    void SetTextSize(double size);
    std::int32_t TextUnit() const { return style_.unit; }
    void SetTextUnit(std::int32_t unit);
    bool Bold() const { return style_.bold; }
    void SetBold(bool bold);
    bool Italic() const { return style_.italic; }
    void SetItalic(bool italic);
    bool Underline() const { return style_.underline; }
    void SetUnderline(bool underline);
    QColor TextColor() const { return textColor_; }
    void SetTextColor(const QColor& color);
    QColor BackColor() const { return backColor_; }
    void SetBackColor(const QColor& color);

    QString DataSource() const { return storedString("DataSource"); }
    QString DataField() const { return storedString("DataField"); }

    // Event bindings, one per event at most (see Events.h).
    virtual bool acceptsEvent(EventId event) const;
    std::shared_ptr<Delegate> eventHandler(EventId event) const;
    void bindEventHandler(EventId event, std::shared_ptr<Delegate> delegate);

    // Whether the control shows (and can be used): its own Visible (Enabled)
    // and, on a page, whether that page shows (the panel is enabled).
    bool isShown() const;
    bool isEnabledHere() const;
    // Shows, hides, enables or disables the widget accordingly.
    void updateShown();

    // The control that is this widget, or null.
    static RectControl* fromWidget(QWidget* widget);

protected:
    // Palette roles the text and background colours go to.
    virtual QPalette::ColorRole textRole() const { return QPalette::WindowText; }
    virtual QPalette::ColorRole backRole() const { return QPalette::Window; }
    // Gives the widget the control's font; a class with inner widgets may
    // override.
    virtual void applyFont(const QFont& font);
    // Called after the widget was shown, hidden, enabled or disabled.
    virtual void shownChanged() {}

private:
    void applyGeometry();
    void applyTextStyle();
    // Whether the palette changed.
    bool setPaletteColor(QPalette::ColorRole role, const QColor& color);
    void tabOrderChanged();

    QWidget* self_;
    Qt::FocusPolicy basePolicy_;
    ControlContainer* container_ = nullptr;
    QPointer<QWidget> containerWidget_;
    std::int32_t left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    std::int32_t tabPanelIndex_ = 0;
    QString initialParent_;
    // The holder named by InitialParent, and its widget to know it is alive.
    PageHolder* panel_ = nullptr;
    QPointer<QWidget> panelWidget_;
    std::int32_t tabIndex_ = 0;
    bool tabStop_ = true;
    bool visible_ = true;
    bool enabled_ = true;
    struct TextStyle {
        QString font = QStringLiteral("System");
        double size = 0;
        std::int32_t unit = 0;
        bool bold = false, italic = false, underline = false;
        bool operator==(const TextStyle&) const = default;
    };
    TextStyle style_;
    TextStyle appliedStyle_; // the style the widget's font shows
    QColor textColor_, backColor_;
    std::map<EventId, std::shared_ptr<Delegate>> handlers_;
    struct AppliedState {
        bool shown, enabled;
    };
    std::optional<AppliedState> applied_; // what updateShown last gave the widget
};

// The properties of every control and of every control that shows text,
// declared once (platform/core/PropertyTable.h); each control class adds its
// own after one of these sets, in its header.
// clang-format off
inline constexpr auto kCommonOwnProperties = ownProperties<RectControl>(
    settable<&RectControl::SetName>("Name"),
    storedProperty("Index", PropertyType::Int32),
    settable<&RectControl::SetLeft>("Left"),
    settable<&RectControl::SetTop>("Top"),
    settable<&RectControl::SetWidth>("Width"),
    settable<&RectControl::SetHeight>("Height"),
    storedProperty("LockLeft", PropertyType::Boolean),
    storedProperty("LockTop", PropertyType::Boolean),
    storedProperty("LockRight", PropertyType::Boolean),
    storedProperty("LockBottom", PropertyType::Boolean),
    settable<&RectControl::SetTabPanelIndex>("TabPanelIndex"),
    settable<&RectControl::SetInitialParent>("InitialParent"),
    settable<&RectControl::SetTabIndex>("TabIndex"),
    settable<&RectControl::SetVisible>("Visible"),
    settable<&RectControl::SetEnabled>("Enabled"),
    storedProperty("AutoDeactivate", PropertyType::Boolean),
    settable<&RectControl::SetHelpTag>("HelpTag"));
// The properties of every control.
inline constexpr auto kCommonProperties =
    ClassProperties<RectControl>::declare(kCommonOwnProperties);

inline constexpr auto kTextStyleOwnProperties = ownProperties<RectControl>(
    settable<&RectControl::SetTextFont>("TextFont"),
    settable<&RectControl::SetBold>("Bold"),
    settable<&RectControl::SetItalic>("Italic"),
    settable<&RectControl::SetUnderline>("Underline"));
// The properties of every control that shows text.
inline constexpr auto kTextStyleProperties =
    ClassProperties<RectControl>::declare(kTextStyleOwnProperties, kCommonProperties);
// clang-format on

} // namespace platform
