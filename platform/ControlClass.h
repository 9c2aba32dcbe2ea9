#pragma once
// The control classes a window can create by class record (Window::New).
#include <cstddef>

namespace platform {

enum class ControlClass { PushButton, TextField, Label, TextArea, TabPanel, ImageWell, Separator };

// How many classes there are: a table with a row per class has this many.
inline constexpr std::size_t kControlClassCount =
    static_cast<std::size_t>(ControlClass::Separator) + 1;

} // namespace platform
