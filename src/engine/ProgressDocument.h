#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The player's progress as text, the same wherever it is kept as text (a file on the desktop,
// localStorage in a browser):
//   {"format": "tapdash-progress", "version": 1, "values": {"Coin_Dynamic": 6500, ...}}
struct ProgressDocument {
    std::map<std::string, int> values;
    // Some values were not whole numbers that fit an int; they were left out. The first of
    // them, as `"key": value` (short, ASCII only), for the line that reports it; empty when
    // every value was one.
    std::string firstSkipped;

    // Why the document cannot be taken as the progress, or empty when it can. Taking the rest
    // and a default for a value left out would let the next save destroy the original, so
    // one such value damages the whole progress.
    std::string Damage() const;

    // Nothing when the text is not such a document at all (damaged).
    static std::optional<ProgressDocument> Parse(std::string_view text);
    static std::string Write(const std::map<std::string, int>& values);
};

}  // namespace engine
