#include "character/AutosavePolicy.h"

bool AutosavePolicy::Frame(float seconds, bool unsaved, bool important) {
    if (!unsaved || important) {
        m_unsavedFor.reset();
        return unsaved;
    }
    m_unsavedFor = m_unsavedFor.value_or(0.0f) + seconds;
    if (*m_unsavedFor < kTapSeconds) return false;
    m_unsavedFor.reset();
    return true;
}
