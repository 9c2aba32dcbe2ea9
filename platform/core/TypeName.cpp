/*
 * Demangles a type's name with the ABI demangler where cxxabi.h exists. Without it, or when
 * demangling fails, returns the raw name.
 */
#include "platform/core/TypeName.h"

#include <cstdlib>
#include <memory>
#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace platform {

QString typeName(const std::type_info& type) {
#if __has_include(<cxxabi.h>)
    int status = 0;
    // The demangler allocates its result with malloc, so the unique_ptr frees it with std::free.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    if (status == 0 && name)
        return QString::fromUtf8(name.get());
#endif
    return QString::fromUtf8(type.name());
}

} // namespace platform
