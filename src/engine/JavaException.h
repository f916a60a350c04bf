#pragma once

#include <stdexcept>

namespace engine {

// Raised by a bridge backend for anything that went wrong on the Java side: a missing class,
// field or method, a pending Java exception, no virtual machine. The advertising code catches
// exactly this type and drops it.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
