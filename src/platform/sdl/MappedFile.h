#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace sdl {

// A file's bytes in memory, read-only, for as long as the object lives: mapped where the system
// can map files (only the parts used are ever read from the disk), read whole elsewhere. A
// font file of several megabytes is opened once this way and shared by every size and style
// of the font.
class MappedFile {
public:
    // Null (with `error` saying why) when the file cannot be opened or is empty.
    static std::unique_ptr<MappedFile> Open(const std::string& path, std::string& error);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    const void* Data() const { return m_data; }
    std::size_t Size() const { return m_size; }

private:
    MappedFile() = default;

    const void* m_data = nullptr;
    std::size_t m_size = 0;
    bool m_mapped = false;
    std::string m_read;  // the bytes, where the file could not be mapped
};

}  // namespace sdl
