#pragma once
#include <exception>
#include <stdexcept>
#include <string>

namespace Tessel::Bind {

// The registry's error: recursion that runs away, no constructor for the given arguments, a name bound twice.
class InjectException : public std::runtime_error {
public:
    explicit InjectException(const std::string& message) : std::runtime_error(message) {}
    InjectException(const std::string& message, std::exception_ptr inner)
        : std::runtime_error(message), innerException(std::move(inner)) {}

    // The error that caused this one, if any.
    const std::exception_ptr& InnerException() const { return innerException; }

private:
    std::exception_ptr innerException;
};

} // namespace Tessel::Bind
