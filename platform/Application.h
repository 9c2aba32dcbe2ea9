#pragma once
// The application object: the one object a program registers with the
// runtime (RuntimeRegisterAppObject). It holds the application's menu bar.
#include <memory>

namespace platform {

class MenuBar;

class Application {
public:
    virtual ~Application();

    std::shared_ptr<platform::MenuBar> MenuBar() const { return menuBar_; }
    void SetMenuBar(std::shared_ptr<platform::MenuBar> menuBar) { menuBar_ = std::move(menuBar); }

private:
    std::shared_ptr<platform::MenuBar> menuBar_;
};

} // namespace platform
