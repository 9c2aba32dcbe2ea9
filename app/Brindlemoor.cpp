/*
 * Builds, on first call, one static record for this class: its name, "Application" and a
 * parameterless Constructor.
 */
#include "app/Brindlemoor.h"

namespace app {

const platform::ClassRecord& Brindlemoor::classRecord() {
    static const platform::ClassRecord record{
        QStringLiteral("Brindlemoor"),
        QStringLiteral("Application"),
        {{QStringLiteral("Constructor"), QStringLiteral("(  )"), {}}},
        {},
        {},
    };
    return record;
}

} // namespace app
