#pragma once

#include <optional>

// When the progress is written during play. A change that matters (a purchase, a paid reward,
// a challenge prize) is written at once. The coins that taps earn are written once ten seconds
// have passed on the player's clock since the first of them that is not yet written: a crash,
// a kill or a power cut costs at most those ten seconds of taps, however slowly the frames
// come, and a player tapping away does not write the file several times a second.
class AutosavePolicy {
public:
    static constexpr double kTapSeconds = 10.0;

    // One frame, at `now` seconds on the player's clock. `unsaved`: the progress differs from
    // what was last written; `important`: the change of this frame is more than the coins of
    // taps. True when the progress is to be written now (it then counts as written).
    bool Frame(double now, bool unsaved, bool important);
    // Seconds from `now` until coins of taps not yet written are due (0: they are, or the
    // next frame starts counting them).
    double SecondsToWrite(double now) const;

private:
    // Since when the first change not yet written is there; none while nothing is.
    std::optional<double> m_unsavedSince;
    // The clock at the last frame.
    std::optional<double> m_lastFrame;
};
