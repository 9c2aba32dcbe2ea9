#pragma once
// The properties every control has, and those of every control that shows
// text, declared once (see platform/ClassProperties.h). They need the base
// control alone, so the base control's own table is made from them without
// seeing the window or any other control.
#include "platform/RectControl.h"
#include "platform/core/PropertyTable.h"

namespace platform {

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
