/*
 * Defines the application object's virtual destructor out of line, after MenuBar's full
 * declaration.
 */
#include "platform/Application.h"

#include "platform/MenuBar.h"

namespace platform {

Application::~Application() = default;

} // namespace platform
