#pragma once
// The menu item that quits the application with exit code 0.
#include "platform/MenuItem.h"

namespace platform {

class QuitMenuItem : public MenuItem {
    Q_OBJECT
public:
    QuitMenuItem();
    ~QuitMenuItem() override;

    bool Action() override;
};

} // namespace platform
