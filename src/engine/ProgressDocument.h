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
    // The format version this game writes. A document without one is taken as this one.
    static constexpr int kVersion = 1;
    // Our documents nest two deep; anything far deeper is damage, and is refused before it is
    // parsed, so no nesting a file can hold takes the stack with it.
    static constexpr int kDeepestNesting = 32;

    std::map<std::string, int> values;
    // Some values were not whole numbers that fit an int; they were left out. The first of
    // them, as `"key": value` (short, ASCII only), for the line that reports it; empty when
    // every value was one.
    std::string firstSkipped;
    // The version the document says it has.
    long long version = kVersion;

    // Written by a newer game than this one: what it means may have changed, so it is read as
    // far as it can be and never written over.
    bool Newer() const { return version > kVersion; }
    // Why the document cannot be taken as the progress, or empty when it can. Taking the rest
    // and a default for a value left out would let the next save destroy the original, so
    // one such value damages the whole progress.
    std::string Damage() const;

    // Nothing when the text is not such a document at all (damaged).
    static std::optional<ProgressDocument> Parse(std::string_view text);
    static std::string Write(const std::map<std::string, int>& values);
};

}  // namespace engine
