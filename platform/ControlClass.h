#pragma once
// The control classes a window can create by class record (Window::New).
#include <cstddef>

namespace platform {

enum class ControlClass { PushButton, TextField, Label, TextArea, TabPanel, ImageWell, Separator };

// How many classes there are: a table with a row per class has this many.
inline constexpr std::size_t kControlClassCount =
    static_cast<std::size_t>(ControlClass::Separator) + 1;

// Whether a table has one row per class, in the order of ControlClass; each
// row names its class in its member controlClass.
template <class Row, std::size_t N> constexpr bool oneRowPerClassInOrder(const Row (&rows)[N]) {
    if (N != kControlClassCount)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        if (rows[i].controlClass != static_cast<ControlClass>(i))
            return false;
    }
    return true;
}

} // namespace platform
