#include "frontend/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace frontend {

double FramePacer::FrameSeconds(double now) {
    if (Fixed()) return m_fixedSeconds;
    const double seconds = std::clamp(now - m_previous, 0.0, kLongestFrame);
    m_previous = now;
    return seconds;
}

long FramePacer::StepsSlept(double now, double period, long most) {
    if (Fixed() || !(period > 0)) return 0;
    // The frame that starts now takes the last of them, as a frame always does: about one
    // period, so the player's input in it acts as it would in any frame.
    const long steps = std::min(most, std::lround((now - m_previous) / period) - 1);
    if (steps <= 0) return 0;
    m_previous += static_cast<double>(steps) * period;
    return steps;
}

double FramePacer::RestOfFrame(double frameStart, double now, double displayPeriod,
                               bool minimised) const {
    if (Fixed()) return 0;
    const double period = minimised ? 1.0 / kMinimisedRate : displayPeriod;
    const double spent = now - frameStart;
    return spent < period ? period - spent : 0;
}

}  // namespace frontend
