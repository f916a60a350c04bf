#include "text/LineBreaker.h"

#include <linebreak.h>

#include <algorithm>
#include <mutex>

namespace text {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A line ends before the spaces or the newline it was broken at.
std::string_view WithoutTrailingBlanks(std::string_view line) {
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    return line;
}

// Where a break may come, and whether it must.
struct Opportunity {
    std::size_t end;  // byte offset just after the character before the break
    bool mandatory;
};

}  // namespace

LineBreaker::LineBreaker(std::vector<std::string> unitsAfterNumbers)
    : m_units(std::move(unitsAfterNumbers)) {
    // "米/秒" must win over "米": the longer unit is looked for first.
    std::sort(m_units.begin(), m_units.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

// libunibreak's answer for every byte: whether a line may (or must) break after it. The only
// change made to it: no break between a number and its unit, nor inside the unit.
std::vector<char> LineBreaker::Opportunities(std::string_view text) const {
    static std::once_flag initialised;
    std::call_once(initialised, [] { init_linebreak(); });
    std::vector<char> breaks(text.size(), LINEBREAK_NOBREAK);
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), "zh",
                        breaks.data());
    for (std::size_t at = 1; at < text.size(); ++at) {
        if (!IsDigit(text[at - 1])) continue;
        for (const std::string& unit : m_units) {
            if (unit.empty() || text.substr(at).substr(0, unit.size()) != unit) continue;
            for (std::size_t i = at - 1; i + 1 < at + unit.size(); ++i) {
                if (breaks[i] == LINEBREAK_ALLOWBREAK) breaks[i] = LINEBREAK_NOBREAK;
            }
            break;
        }
    }
    return breaks;
}

std::vector<std::string> LineBreaker::Break(std::string_view text, int width,
                                            const Measure& measure) const {
    std::vector<std::string> lines;
    if (text.empty()) return lines;
    const std::vector<char> breaks = Opportunities(text);
    std::vector<Opportunity> opportunities;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (breaks[i] == LINEBREAK_MUSTBREAK || breaks[i] == LINEBREAK_ALLOWBREAK) {
            opportunities.push_back({i + 1, breaks[i] == LINEBREAK_MUSTBREAK});
        }
    }

    // Greedy: each line takes as many pieces as fit; a piece that does not fit starts the next.
    std::size_t lineStart = 0;
    std::size_t lineEnd = 0;  // end of the last piece the current line holds; lineStart if none
    auto finish = [&](std::size_t nextStart) {
        lines.emplace_back(WithoutTrailingBlanks(text.substr(lineStart, lineEnd - lineStart)));
        lineStart = lineEnd = nextStart;
    };
    for (const Opportunity& opportunity : opportunities) {
        const bool fits = width <= 0 || measure(WithoutTrailingBlanks(text.substr(
                                            lineStart, opportunity.end - lineStart))) <= width;
        if (!fits && lineEnd > lineStart) finish(lineEnd);
        lineEnd = opportunity.end;
        if (opportunity.mandatory) finish(opportunity.end);
    }
    return lines;
}

}  // namespace text
