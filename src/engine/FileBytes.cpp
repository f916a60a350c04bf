#include "engine/FileBytes.h"

#include <array>
#include <fstream>

namespace engine {

std::optional<std::string> FileBytes::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::string bytes;
    std::array<char, 16384> block;
    for (;;) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        bytes.append(block.data(), static_cast<std::size_t>(in.gcount()));
        if (!in) break;
    }
    // The end of the file, not a failure to read it (a folder, say).
    if (in.bad() || !in.eof()) return std::nullopt;
    return bytes;
}

}  // namespace engine
