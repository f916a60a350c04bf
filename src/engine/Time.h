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
    // Seconds on the player's clock. The front end lets a frame count at most a tenth of a
    // second of game time, so on a stalled or throttled machine the game's time runs slower
    // than the player's.
    // The engine's wall clock when it has one, RealTime otherwise.
    static double WallTime();
};

}  // namespace engine
