#pragma once
// The application class. Its one object holds the shared menu bar and has no
// behaviour of its own: every application event keeps the runtime's default.
#include "platform/Application.h"
#include "platform/core/ClassRecord.h"

namespace app {

class Brindlemoor : public platform::Application {
public:
    // Does nothing; the menu bar is given after construction.
    void Constructor() {}

    static const platform::ClassRecord& classRecord();
};

} // namespace app
