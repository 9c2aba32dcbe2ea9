#pragma once
// The environment variables that decide where a Qt program shows its windows
// and which platform plugins it finds: a test clears them all, then sets
// those its case names.

inline constexpr const char* kDisplayVariables[] = {
    "QT_QPA_PLATFORM",
    "DISPLAY",
    "WAYLAND_DISPLAY",
    "XAUTHORITY",
    "XDG_SESSION_TYPE",
    "QT_PLUGIN_PATH",
    "QT_QPA_PLATFORM_PLUGIN_PATH",
};
