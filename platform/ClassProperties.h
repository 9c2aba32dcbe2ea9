/*
 * Builds one constexpr property set per class at compile time by passing the class's own list to
 * ClassProperties<T>::declare together with a base set. A settable entry takes its type from a
 * setter's member pointer, which may be a RectControl setter the class inherits. storedProperty
 * names its type directly for a value that is only kept. Five controls chain onto
 * kTextStyleProperties, which already includes the common set; the image well and the separator
 * chain onto kCommonProperties directly; the window stands alone. Everything is inline constexpr,
 * so every file that includes this header sees the same sets without a separate definition.
 */
#pragma once
// The settable properties of the window and of every control class, each
// declared once: its name, its type (from the setter's parameter, or given
// for a property that is only kept) and how a target takes it. Every control
// has the common set; a control that shows text adds the text style (both in
// platform/CommonProperties.h); each class adds its own. A class's
// propertyTable() is made from its set, and a program's property lists check
// their items against the sets at compile time (findDeclared).
#include "platform/CommonProperties.h"
#include "platform/ImageWell.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/RectControl.h"
#include "platform/Separator.h"
#include "platform/TabPanel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "platform/core/PropertyTable.h"

namespace platform {

// clang-format off
inline constexpr auto kPushButtonOwnProperties = ownProperties<PushButton>(
    settable<&RectControl::SetTabStop>("TabStop"),
    settable<&PushButton::SetCaption>("Caption"),
    settable<&PushButton::SetDefault>("Default"),
    settable<&PushButton::SetCancel>("Cancel"),
    storedProperty("ButtonStyle", PropertyType::Int32));
// Through kTextStyleProperties, the push button also gets every common name. ButtonStyle names no
// setter and is only kept as an Int32.
inline constexpr auto kPushButtonProperties =
    ClassProperties<PushButton>::declare(kPushButtonOwnProperties, kTextStyleProperties);

// TabStop, TextColor and BackColor go through the RectControl setters the text field inherits.
// LimitText here goes through SetLimitText, whereas the text area only keeps it.
inline constexpr auto kTextFieldOwnProperties = ownProperties<TextField>(
    settable<&RectControl::SetTabStop>("TabStop"),
    settable<&TextField::SetBorder>("Border"),
    settable<&TextField::SetPassword>("Password"),
    storedProperty("UseFocusRing", PropertyType::Boolean),
    settable<&RectControl::SetTextColor>("TextColor"),
    settable<&RectControl::SetBackColor>("BackColor"),
    storedProperty("Format", PropertyType::String),
    settable<&TextField::SetCueText>("CueText"),
    settable<&TextField::SetText>("Text"),
    storedProperty("Mask", PropertyType::String),
    settable<&TextField::SetReadOnly>("ReadOnly"),
    settable<&TextField::SetLimitText>("LimitText"),
    storedProperty("AcceptTabs", PropertyType::Boolean),
    settable<&TextField::SetAlignment>("Alignment"),
    storedProperty("AutomaticallyCheckSpelling", PropertyType::Boolean),
    storedProperty("DataSource", PropertyType::String),
    storedProperty("DataField", PropertyType::String));
inline constexpr auto kTextFieldProperties =
    ClassProperties<TextField>::declare(kTextFieldOwnProperties, kTextStyleProperties);

// The label lists no TabStop, and neither base set has one, so the label's set has no TabStop.
inline constexpr auto kLabelOwnProperties = ownProperties<Label>(
    settable<&Label::SetText>("Text"),
    settable<&Label::SetTextAlign>("TextAlign"),
    settable<&RectControl::SetTextColor>("TextColor"),
    settable<&Label::SetMultiLine>("MultiLine"),
    settable<&Label::SetSelectable>("Selectable"),
    storedProperty("Transparent", PropertyType::Boolean),
    storedProperty("DataSource", PropertyType::String),
    storedProperty("DataField", PropertyType::String));
inline constexpr auto kLabelProperties =
    ClassProperties<Label>::declare(kLabelOwnProperties, kTextStyleProperties);

// Styled, HideSelection and LimitText are only kept for the text area. AcceptTabs goes through its
// own setter here, while the text field only keeps it.
inline constexpr auto kTextAreaOwnProperties = ownProperties<TextArea>(
    settable<&RectControl::SetTabStop>("TabStop"),
    settable<&TextArea::SetBorder>("Border"),
    settable<&TextArea::SetMultiLine>("MultiLine"),
    settable<&TextArea::SetScrollBarHorizontal>("ScrollBarHorizontal"),
    settable<&TextArea::SetScrollBarVertical>("ScrollBarVertical"),
    storedProperty("Styled", PropertyType::Boolean),
    storedProperty("UseFocusRing", PropertyType::Boolean),
    settable<&RectControl::SetTextColor>("TextColor"),
    settable<&RectControl::SetBackColor>("BackColor"),
    storedProperty("Format", PropertyType::String),
    storedProperty("HideSelection", PropertyType::Boolean),
    settable<&TextArea::SetText>("Text"),
    storedProperty("Mask", PropertyType::String),
    settable<&TextArea::SetReadOnly>("ReadOnly"),
    storedProperty("LimitText", PropertyType::Int32),
    settable<&TextArea::SetAcceptTabs>("AcceptTabs"),
    settable<&TextArea::SetAlignment>("Alignment"),
    storedProperty("AutomaticallyCheckSpelling", PropertyType::Boolean),
    storedProperty("DataSource", PropertyType::String),
    storedProperty("DataField", PropertyType::String));
// Because it is declared against kTextStyleProperties, a text area's list may also use TextFont,
// Bold, Italic, Underline and every common name.
inline constexpr auto kTextAreaProperties =
    ClassProperties<TextArea>::declare(kTextAreaOwnProperties, kTextStyleProperties);

// The tab panel chains onto the text style set, like the text controls. SmallTabs is only kept.
inline constexpr auto kTabPanelOwnProperties = ownProperties<TabPanel>(
    settable<&RectControl::SetTabStop>("TabStop"),
    settable<&TabPanel::SetTabDefinition>("TabDefinition"),
    storedProperty("SmallTabs", PropertyType::Boolean),
    settable<&TabPanel::SetValue>("Value"));
inline constexpr auto kTabPanelProperties =
    ClassProperties<TabPanel>::declare(kTabPanelOwnProperties, kTextStyleProperties);

// The image well adds only TabStop and chains onto the common set alone, so no text style name is
// valid for it.
inline constexpr auto kImageWellOwnProperties = ownProperties<ImageWell>(
    settable<&RectControl::SetTabStop>("TabStop"));
inline constexpr auto kImageWellProperties =
    ClassProperties<ImageWell>::declare(kImageWellOwnProperties, kCommonProperties);

// Same shape as the image well: TabStop on top of the common set, with no text style.
inline constexpr auto kSeparatorOwnProperties = ownProperties<Separator>(
    settable<&RectControl::SetTabStop>("TabStop"));
inline constexpr auto kSeparatorProperties =
    ClassProperties<Separator>::declare(kSeparatorOwnProperties, kCommonProperties);

// The window's setters are its own, not RectControl's. Placement, Frame, Composite, LiveResize and
// MacProcId are only kept as typed values.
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
// The properties of a window.
inline constexpr auto kWindowProperties = ClassProperties<Window>::declare(kWindowOwnProperties);
// clang-format on

} // namespace platform
