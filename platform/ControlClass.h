#pragma once
// The control classes a window can create by class record (Window::New).

namespace platform {

enum class ControlClass { PushButton, TextField, Label, TextArea, TabPanel, ImageWell, Separator };

} // namespace platform
