#pragma once
// A menu bar: its children are the menu titles, theirs the items.
#include "platform/MenuItem.h"

namespace platform {

class MenuBar : public MenuItem {
    Q_OBJECT
public:
    MenuBar();
    ~MenuBar() override;
};

} // namespace platform
