#pragma once
// The runtime's checked downcast. Nil passes as nil; an object of another
// class raises RuntimeException.
#include "platform/core/Exceptions.h"

#include <memory>
#include <string>
#include <typeinfo>

namespace platform {

namespace detail {
[[noreturn]] void throwBadCast(const std::type_info& from, const std::type_info& to);
}

template <class T, class U> T* RuntimeCheckCast(U* object) {
    if (!object)
        return nullptr;
    if (auto* cast = dynamic_cast<T*>(object))
        return cast;
    detail::throwBadCast(typeid(*object), typeid(T));
}

template <class T, class U> std::shared_ptr<T> RuntimeCheckCast(const std::shared_ptr<U>& object) {
    if (!object)
        return nullptr;
    if (auto cast = std::dynamic_pointer_cast<T>(object))
        return cast;
    detail::throwBadCast(typeid(*object), typeid(T));
}

} // namespace platform
