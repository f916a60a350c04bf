/*
 * Provides a file's bytes as one read-only block, by mmap where the platform has it and otherwise
 * by reading them into a string. A file that opens but cannot be mapped falls through to the read,
 * and both ways set m_data and m_size alike; m_mapped tells the destructor whether there is a
 * mapping to undo.
 */
#include "platform/sdl/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define TAPDASH_CAN_MAP 1
#endif

namespace sdl {

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path, std::string& error) {
    std::unique_ptr<MappedFile> file(new MappedFile());
#ifdef TAPDASH_CAN_MAP
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat status {};
    // mmap refuses a length of zero, so an empty file goes on to the read below, which reports it.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        void* data = ::mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ,
                            MAP_PRIVATE, descriptor, 0);
        if (data != MAP_FAILED) {
            file->m_data = data;
            file->m_size = static_cast<std::size_t>(status.st_size);
            file->m_mapped = true;
        }
    }
    // The mapping keeps the file's contents; the descriptor is no longer needed.
    ::close(descriptor);
    if (file->m_mapped) return file;
#endif
    std::ifstream in(path, std::ios::binary);
    file->m_read.assign(std::istreambuf_iterator<char>(in), {});
    if (file->m_read.empty()) {
        error = in ? "the file is empty" : "the file cannot be read";
        return nullptr;
    }
    // m_data points into m_read, so the string must not change from here on.
    file->m_data = file->m_read.data();
    file->m_size = file->m_read.size();
    return file;
}

MappedFile::~MappedFile() {
#ifdef TAPDASH_CAN_MAP
    if (m_mapped) ::munmap(const_cast<void*>(m_data), m_size);
#endif
}

}  // namespace sdl
