#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace engine {

// A whole file's bytes, read in one go: the game reads every template, scene and picture at
// its start, where reading them a character at a time through a stream cost the browser's
// first frame a good part of its time.
class FileBytes {
public:
    // Nothing when the file cannot be opened or read.
    static std::optional<std::string> Read(const std::string& file);

    // The file opened for reading through the C stream, closed with the handle; null when it
    // cannot be opened. Not the C++ file streams: they bring far more code to a browser's first
    // frame, which compiles each function the first time it runs.
    using Handle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
    static Handle Open(const std::string& file);
};

}  // namespace engine
