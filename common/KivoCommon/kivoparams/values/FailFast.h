#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace Kivo {

// Thrown where a pointer that must not be null is null (a metadata database
// that lacks a derived parameter, a parameter of the wrong class). Unlike a
// terminating contract check it reaches the engine's task loop, which ends the
// task with an error instead of the process.
class FailFast : public std::logic_error
{
public:
    using std::logic_error::logic_error;
};

// The pointer itself, or FailFast naming what was missing.
template<typename T>
T* notNull(T* pointer, const char* what)
{
    if (!pointer)
        throw FailFast(std::string("null pointer: ") + what);
    return pointer;
}

template<typename T>
const std::shared_ptr<T>& notNull(const std::shared_ptr<T>& pointer, const char* what)
{
    if (!pointer)
        throw FailFast(std::string("null pointer: ") + what);
    return pointer;
}

} // namespace Kivo
