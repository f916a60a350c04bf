/*
 * Static access to the clock fields of the current Engine; nothing is stored here, so each call
 * reads the engine's value of that moment.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

namespace engine {

float Time::DeltaTime() {
    return Engine::Current().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().unscaledDeltaTime;
}
float Time::TimeScale() {
    return Engine::Current().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale is held at 0: game time can stop but not run backwards.
    Engine::Current().timeScale = scale < 0 ? 0 : scale;
}
std::int64_t Time::FrameCount() {
    return Engine::Current().frameCount;
}
double Time::RealTime() {
    return Engine::Current().realTime;
}
double Time::WallTime() {
    const Engine& engine = Engine::Current();
    return engine.wallClock ? engine.wallClock() : engine.realTime;
}

}  // namespace engine
