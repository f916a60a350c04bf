#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/JavaException.h"

namespace engine {

// One call into the running Android activity: a void method taking no argument or strings.
struct JavaCall {
    std::string method;
    std::vector<std::string> args;
    bool operator==(const JavaCall&) const = default;
};

// The door into the Android side. A call gets the player class by name, reads its static
// current-activity field, calls the named void method with the given string arguments and
// releases both references, whatever happened in between. Any failure is one JavaException.
class JavaBridge {
public:
    virtual ~JavaBridge() = default;
    virtual void CallActivity(std::string_view method, const std::vector<std::string>& args) = 0;
};

}  // namespace engine
