#pragma once
// The runtime's exceptions. Handlers and start-up never catch them; the
// runtime's default handling reports any that escapes (see Runtime.h).
#include <stdexcept>
#include <string>

namespace platform {

// Base of every exception the runtime itself raises.
class RuntimeException : public std::runtime_error {
public:
    explicit RuntimeException(const std::string& what) : std::runtime_error(what) {}
    // The exception's class name, as the default handling reports it.
    virtual const char* className() const noexcept { return "RuntimeException"; }
};

// An access through a reference that refers to nothing.
class NilObjectException : public RuntimeException {
public:
    explicit NilObjectException(const std::string& what = "access through a nil reference")
        : RuntimeException(what) {}
    const char* className() const noexcept override { return "NilObjectException"; }
};

// A property list that cannot be read: an unknown name, or a value that runs
// past the end of the list.
class PropertyListException : public RuntimeException {
public:
    explicit PropertyListException(const std::string& what) : RuntimeException(what) {}
    const char* className() const noexcept override { return "PropertyListException"; }
};

} // namespace platform
