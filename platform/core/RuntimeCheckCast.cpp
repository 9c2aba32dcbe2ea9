/*
 * Raises RuntimeException naming both classes by their readable names, with the message converted
 * to a std::string.
 */
#include "platform/core/RuntimeCheckCast.h"

#include "platform/core/TypeName.h"

namespace platform::detail {

void throwBadCast(const std::type_info& from, const std::type_info& to) {
    throw RuntimeException(QStringLiteral("an object of class %1 is not a %2")
                               .arg(typeName(from), typeName(to))
                               .toStdString());
}

} // namespace platform::detail
