/*
 * Decodes UTF-8 one step at a time and builds on that step to validate text or make it printable.
 * Next does all the checking and takes at least one byte, so the loops in IsValid and Printable
 * move forward even over broken input. Append goes the other way and encodes one code point.
 */
#include "engine/Utf8.h"

#include <cstdio>

namespace engine {

// Reads text[at] without a check, so `at` must be below text.size().
Utf8::Step Utf8::Next(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1};
    // The second byte's range depends on the lead.
    std::size_t length = 0;
    char32_t cp = 0;
    // The bounds for the next byte: 80 to BF for a plain continuation byte, narrowed below for
    // four leads.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        // E0 followed by less than A0 would be an overlong form of something below U+0800; ED
        // followed by more than 9F would be a surrogate.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        // F0 needs at least 90 to reach U+10000, and F4 with 8F ends at U+10FFFF.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {std::nullopt, 1};
    }
    std::size_t taken = 1;
    while (taken < length && at + taken < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + taken]);
        if (next < low || next > high) break;
        cp = (cp << 6) | (next & 0x3F);
        // Only the second byte has a narrowed range; later ones get the full one back.
        low = 0x80;
        high = 0xBF;
        ++taken;
    }
    // For E2 82 41 the loop stops at 41 with two bytes taken, so the caller reads 41 next as a
    // character of its own.
    if (taken < length) return {std::nullopt, taken};
    return {cp, taken};
}

bool Utf8::IsValid(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const Step step = Next(text, i);
        if (!step.codePoint) return false;
        i += step.length;
    }
    return true;
}

std::string Utf8::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    char escape[8];
    for (std::size_t i = 0; i < text.size();) {
        const Step step = Next(text, i);
        if (!step.codePoint) {
            for (std::size_t k = 0; k < step.length; ++k) {
                std::snprintf(escape, sizeof escape, "\\x%02X",
                              static_cast<unsigned char>(text[i + k]));
                out += escape;
            }
        } else if (const char32_t cp = *step.codePoint; cp < 0x20 || cp == 0x7F) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned>(cp));
            out += escape;
        } else if (cp >= 0x80 && cp <= 0x9F) {
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(cp));
            out += escape;
        } else {
            out.append(text.substr(i, step.length));
        }
        i += step.length;
    }
    return out;
}

// Picks the shortest form for the value: U+20AC falls in the three-byte branch and becomes E2 82
// AC.
void Utf8::Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace engine
