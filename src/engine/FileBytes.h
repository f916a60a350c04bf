#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// A whole file's bytes, read in one go: the game reads every template, scene and picture at
// its start, where reading them a character at a time through a stream cost the browser's
// first frame a good part of its time.
class FileBytes {
public:
    // Nothing when the file cannot be opened or read.
    static std::optional<std::string> Read(const std::filesystem::path& file);
};

}  // namespace engine
