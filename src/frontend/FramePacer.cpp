#include "frontend/FramePacer.h"

#include <algorithm>

namespace frontend {

double FramePacer::FrameSeconds(double now) {
    if (Fixed()) return m_fixedSeconds;
    const double seconds = std::clamp(now - m_previous, 0.0, kLongestFrame);
    m_previous = now;
    return seconds;
}

double FramePacer::RestOfFrame(double frameStart, double now, double displayPeriod,
                               bool minimised) const {
    if (Fixed()) return 0;
    const double period = minimised ? 1.0 / kMinimisedRate : displayPeriod;
    const double spent = now - frameStart;
    return spent < period ? period - spent : 0;
}

}  // namespace frontend
