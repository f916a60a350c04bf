#pragma once

namespace frontend {

// How long a frame lasts in the game and how long the loop waits after it. With a fixed
// frame time (repeatable automated runs) every frame lasts exactly that and nothing waits.
// Otherwise a frame lasts the real time since the last one, but at most kLongestFrame (a
// stall, a debugger) so the game does not leap ahead; and a loop that drives itself sleeps
// the rest of the display's period when presenting did not already wait for the display
// (no vsync, or a driver that only pretends: a hidden window, a virtual display), instead of
// spinning a core. A minimised window shows nothing: the game goes on at kMinimisedRate.
class FramePacer {
public:
    static constexpr double kLongestFrame = 0.1;
    static constexpr double kMinimisedRate = 20;

    explicit FramePacer(double fixedSeconds = 0) : m_fixedSeconds(fixedSeconds) {}

    bool Fixed() const { return m_fixedSeconds > 0; }
    // The clock's reading the first frame counts from.
    void Start(double now) { m_previous = now; }
    // When the last frame's time was read (the game's clock stands there).
    double LastStep() const { return m_previous; }
    // The length of the frame that starts now.
    double FrameSeconds(double now);
    // After the loop slept through a still screen: how many whole steps of `period` the game
    // takes before the frame that starts now (at most `most`), the same steps it would have
    // taken frame by frame, so that its clock and everything on it stay as they would have been.
    long StepsSlept(double now, double period, long most);
    // Seconds to sleep after a frame that began at `frameStart`.
    double RestOfFrame(double frameStart, double now, double displayPeriod, bool minimised) const;

private:
    double m_fixedSeconds;
    double m_previous = 0;
};

}  // namespace frontend
