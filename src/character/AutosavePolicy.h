#pragma once

#include <optional>

// When the progress is written during play. A change that matters (a purchase, a paid reward,
// a challenge prize) is written at once. The coins that taps earn are written once ten seconds
// of play have passed since the first of them that is not yet written: a crash, a kill or a
// power cut costs at most those ten seconds of taps, and a player tapping away does not write
// the file several times a second.
class AutosavePolicy {
public:
    static constexpr float kTapSeconds = 10.0f;

    // One frame of `seconds` of play. `unsaved`: the progress differs from what was last
    // written; `important`: the change of this frame is more than the coins of taps. True when
    // the progress is to be written now (it then counts as written).
    bool Frame(float seconds, bool unsaved, bool important);

private:
    // Seconds of play since the first change not yet written; none while nothing is.
    std::optional<float> m_unsavedFor;
};
