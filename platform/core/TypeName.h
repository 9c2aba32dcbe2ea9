#pragma once
// The readable name of a C++ type, as messages show it ("std::runtime_error").
#include <QString>
#include <typeinfo>

namespace platform {

QString typeName(const std::type_info& type);

} // namespace platform
