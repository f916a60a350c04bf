#pragma once

#include <cstdint>

namespace engine {

// Frame time. DeltaTime is the frame's seconds scaled by the time scale, so a time scale of 0
// stops game time but not the frame loop, the UI or the routines.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::int64_t FrameCount();
    // Seconds of unscaled time since the engine started.
    static double RealTime();
};

}  // namespace engine
