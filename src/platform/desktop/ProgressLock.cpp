/*
 * Tries for the lock once, in the constructor, without waiting: a lock held elsewhere gives
 * kInUse, and any other failure leaves the initial kNoLock with its reason in m_error.
 */
#include "platform/desktop/ProgressLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/desktop/DurableFileWriter.h"

namespace fs = std::filesystem;

ProgressLock::ProgressLock(const fs::path& progress) {
    if (std::string error = DurableFileWriter::MakeFolders(progress.parent_path());
        !error.empty()) {
        m_error = error;
        return;
    }
    const fs::path file = FileFor(progress);
    // Never through a link someone planted in its place.
    m_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (m_fd < 0) {
        m_error = file.string() + ": " + std::strerror(errno);
        return;
    }
    int locked = 0;
    // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK; only a signal's EINTR
    // repeats the call.
    while ((locked = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (locked == 0) {
        m_state = State::kHeld;
    } else if (errno == EWOULDBLOCK) {
        m_state = State::kInUse;
    } else {
        m_error = file.string() + ": " + std::strerror(errno);
    }
}

ProgressLock::~ProgressLock() {
    // Closing the file lets go of the lock.
    if (m_fd >= 0) ::close(m_fd);
}

fs::path ProgressLock::FileFor(const fs::path& progress) {
    fs::path file = progress;
    // Appended after the extension, not in place of it: "a/progress.json" gives
    // "a/progress.json.lock", in the same folder.
    file += ".lock";
    return file;
}
