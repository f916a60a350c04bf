#pragma once

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Raised by a bridge backend for anything that went wrong on the Java side: a missing class,
// field or method, a pending Java exception, no virtual machine. The advertising code catches
// exactly this type and drops it.
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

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

// Headless backend: keeps every call so tests and the headless driver can show them.
class RecordingJavaBridge final : public JavaBridge {
public:
    void CallActivity(std::string_view method, const std::vector<std::string>& args) override;

    const std::vector<JavaCall>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    // Makes every following call fail the way a phone without the method would.
    void SetFailing(bool failing) { m_failing = failing; }

private:
    std::vector<JavaCall> m_calls;
    bool m_failing = false;
};

}  // namespace engine
