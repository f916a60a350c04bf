#include "platform/null/NullBackend.h"

namespace null {

void NullBackend::PollEvents(std::vector<frontend::InputEvent>& events) {
    events.insert(events.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

void NullBackend::Sleep(double seconds) {
    m_sleeps.push_back(seconds);
    m_now += seconds;
}

}  // namespace null
