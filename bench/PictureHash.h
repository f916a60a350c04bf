#pragma once

#include <cstdint>
#include <string_view>

// What names a picture in the probe's list and in the bare program: a hash of its SVG text
// after the root element's start tag. The game re-sizes that tag to the pixels it draws the
// picture at; the rest of the text is the file's.
namespace bench {

inline std::uint64_t PictureHash(std::string_view svg) {
    if (const std::size_t root = svg.find("<svg"); root != std::string_view::npos) {
        if (const std::size_t tagEnd = svg.find('>', root); tagEnd != std::string_view::npos)
            svg.remove_prefix(tagEnd + 1);
    }
    std::uint64_t hash = 1469598103934665603ull;
    for (char c : svg) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace bench
