#pragma once
// The control classes, one row each in the order of ControlClass: the
// class's name, how a window makes one (Window::New), the checked cast to
// the class and the class's properties (declared in its header). A row is
// made from the class itself, so its factory, cast and properties cannot
// belong to different classes. It needs every control class at once, so only
// what stands above the controls includes it (Window.cpp, the window's
// recipes), never a control.
#include "platform/ControlClass.h"
#include "platform/ImageWell.h"
#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/Separator.h"
#include "platform/TabPanel.h"
#include "platform/TextArea.h"
#include "platform/TextField.h"
#include "platform/core/Exceptions.h"
#include "platform/core/RuntimeCheckCast.h"

#include <string_view>

class QWidget;

namespace platform {

struct ControlClassRow {
    ControlClass controlClass;
    std::string_view name; // the class's name, as the runtime gives it
    // A new control of the class, a child of the parent.
    RectControl* (*create)(QWidget* parent);
    // The control as an object of this class: nil stays nil, a control of
    // another class raises RuntimeException.
    RectControl* (*checkCast)(RectControl* control);
    const PropertySet* properties;
};

namespace detail {

template <class T> RectControl* createControl(QWidget* parent) {
    return new T(parent);
}

template <class T> RectControl* castToClass(RectControl* control) {
    return RuntimeCheckCast<T>(control);
}

template <class T>
constexpr ControlClassRow rowOf(ControlClass controlClass, std::string_view name,
                                const ClassProperties<T>& properties) {
    return {controlClass, name, &createControl<T>, &castToClass<T>, &properties};
}

} // namespace detail

inline constexpr ControlClassRow kControlClasses[] = {
    detail::rowOf(ControlClass::PushButton, "PushButton", kPushButtonProperties),
    detail::rowOf(ControlClass::TextField, "TextField", kTextFieldProperties),
    detail::rowOf(ControlClass::Label, "Label", kLabelProperties),
    detail::rowOf(ControlClass::TextArea, "TextArea", kTextAreaProperties),
    detail::rowOf(ControlClass::TabPanel, "TabPanel", kTabPanelProperties),
    detail::rowOf(ControlClass::ImageWell, "ImageWell", kImageWellProperties),
    detail::rowOf(ControlClass::Separator, "Separator", kSeparatorProperties),
};

static_assert(oneRowPerClassInOrder(kControlClasses),
              "one row per control class, in the order of ControlClass");

// The row of the class; a value that names no class raises RuntimeException.
inline const ControlClassRow& controlClassRow(ControlClass controlClass) {
    const auto at = static_cast<std::size_t>(controlClass);
    if (at >= kControlClassCount)
        throw RuntimeException("no such control class");
    return kControlClasses[at];
}

} // namespace platform
