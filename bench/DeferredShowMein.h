#pragma once
// An experiment, not the game: the window mein with its controls created
// while the window is still hidden. The window's own list makes it visible
// in Layout, before CreateControls, so every control is otherwise made,
// placed and filled inside a window already on screen (each geometry, text
// and visibility change then takes effect, with its layout, at once). Timing
// this beside mein shows what showing the window after CreateControls saves.
#include "window/mein.h"

class DeferredShowMein : public window::mein {
protected:
    void Layout() override;
    void CreateControls() override;

private:
    bool showAfterControls_ = false;
};
