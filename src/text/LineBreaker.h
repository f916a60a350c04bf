#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "text/GameUnits.h"

namespace text {

// Breaks a UTF-8 text into lines no wider than a width, only where the Unicode line breaking
// rules allow a break (libunibreak): between Chinese characters, after spaces, never inside a
// number and never before closing punctuation ("!", "，", "）"); always at a newline. On top of
// those rules a number holds on to the unit or counted word after it, so "1000金币" and
// "100米" never end up on two lines.
class LineBreaker {
public:
    // The width in pixels of a run of the text as it will be drawn.
    using Measure = std::function<int(std::string_view run)>;

    explicit LineBreaker(std::vector<std::string> unitsAfterNumbers = GameUnits());

    // The lines, without the spaces and newlines they were broken at. A width of 0 or less
    // breaks at newlines only. A piece that cannot be broken and is wider than the width (a
    // long number, a word of Latin letters) gets a line of its own and is left wider rather
    // than cut where the rules forbid it.
    std::vector<std::string> Break(std::string_view text, int width, const Measure& measure) const;

private:
    std::vector<char> Opportunities(std::string_view text) const;

    std::vector<std::string> m_units;
};

}  // namespace text
