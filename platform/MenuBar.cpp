/*
 * The constructor and destructor are both defaulted, out of line.
 */
#include "platform/MenuBar.h"

namespace platform {

MenuBar::MenuBar() = default;
MenuBar::~MenuBar() = default;

} // namespace platform
