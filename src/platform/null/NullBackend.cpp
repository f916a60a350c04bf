/*
 * Runs a simulated clock and event queue: sleeping and waiting advance the time at once instead of
 * blocking, and polling hands over what has come due by then.
 */
#include "platform/null/NullBackend.h"

#include <algorithm>

namespace null {

void NullBackend::PollEvents(std::vector<frontend::InputEvent>& events) {
    for (auto later = m_later.begin(); later != m_later.end();) {
        if (later->first > m_now) {
            ++later;
            continue;
        }
        m_pending.push_back(later->second);
        later = m_later.erase(later);
    }
    events.insert(events.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
}

bool NullBackend::EventsWaiting() const {
    return !m_pending.empty() ||
           std::any_of(m_later.begin(), m_later.end(),
                       [this](const auto& later) { return later.first <= m_now; });
}

void NullBackend::WaitForEvent(double seconds) {
    m_waits.push_back(seconds);
    double until = m_now + seconds;
    if (!m_pending.empty()) until = m_now;
    // An overdue event counts as due now, so the clock never turns back. At 5, a wait of 10 with
    // an event at 8 ends at 8.
    for (const auto& [at, event] : m_later) until = std::min(until, std::max(at, m_now));
    m_now = until;
}

void NullBackend::Sleep(double seconds) {
    m_sleeps.push_back(seconds);
    m_now += seconds;
}

}  // namespace null
