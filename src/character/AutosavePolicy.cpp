#include "character/AutosavePolicy.h"

double AutosavePolicy::SecondsToWrite(double now) const {
    if (!m_unsavedSince) return 0;
    const double left = *m_unsavedSince + kTapSeconds - now;
    return left > 0 ? left : 0;
}

bool AutosavePolicy::Frame(double now, bool unsaved, bool important) {
    // A change first seen in this frame came during it: its ten seconds start where the
    // frame did, so one long frame counts whole.
    const double frameStart = m_lastFrame.value_or(now);
    m_lastFrame = now;
    if (!unsaved || important) {
        m_unsavedSince.reset();
        return unsaved;
    }
    if (!m_unsavedSince) m_unsavedSince = frameStart;
    if (now - *m_unsavedSince < kTapSeconds) return false;
    m_unsavedSince.reset();
    return true;
}
