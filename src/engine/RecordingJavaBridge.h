#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/JavaBridge.h"

namespace engine {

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
