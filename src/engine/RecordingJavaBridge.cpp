/*
 * Keeps each call in memory in the order made; while failing is set, a call throws and is not
 * kept.
 */
#include "engine/RecordingJavaBridge.h"

namespace engine {

void RecordingJavaBridge::CallActivity(std::string_view method,
                                       const std::vector<std::string>& args) {
    if (m_failing) throw JavaException("no activity method " + std::string(method));
    m_calls.push_back(JavaCall{std::string(method), args});
}

}  // namespace engine
