#include "engine/FileBytes.h"

namespace engine {

FileBytes::Handle FileBytes::Open(const std::string& file) {
    return Handle(std::fopen(file.c_str(), "rb"), &std::fclose);
}

std::optional<std::string> FileBytes::Read(const std::string& file) {
    const Handle in = Open(file);
    if (!in) return std::nullopt;
    std::string bytes;
    // Sized once where the size is known, so a large template is not copied as it grows. A
    // folder's end is no size (it can be anything), and nothing the game reads comes near the
    // limit.
    constexpr long kLargestReserved = 64L << 20;
    if (std::fseek(in.get(), 0, SEEK_END) == 0) {
        const long size = std::ftell(in.get());
        if (size > 0 && size <= kLargestReserved) bytes.reserve(static_cast<std::size_t>(size));
        std::rewind(in.get());
    }
    char block[16384];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, in.get())) > 0) bytes.append(block, got);
    // The end of the file, not a failure to read it (a folder, say).
    if (std::ferror(in.get())) return std::nullopt;
    return bytes;
}

}  // namespace engine
