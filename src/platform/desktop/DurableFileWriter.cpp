#include "platform/desktop/DurableFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// As many links as the kernel follows before it calls it a loop.
constexpr int kMostLinks = 40;

std::string Reason(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// A new name (a renamed file, a made folder) is only durable once the folder that holds it is
// synced too. A file system that cannot sync a folder (EINVAL) keeps its names as it will.
std::string SyncDirectory(const fs::path& directory) {
    const fs::path shown = directory.empty() ? fs::path(".") : directory;
    const int fd = ::open(shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Reason("opening folder " + shown.string() + " to sync it");
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    std::string error = synced ? std::string() : Reason("syncing folder " + shown.string());
    ::close(fd);
    return error;
}

}  // namespace

DurableFileWriter::DurableFileWriter(fs::path file) : m_file(std::move(file)) {}

DurableFileWriter::~DurableFileWriter() {
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void DurableFileWriter::Submit(std::string contents) {
    if (m_threadless) return WriteHere(contents);
    {
        std::lock_guard lock(m_lock);
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { Work(); });
            } catch (const std::system_error&) {
                // No threads to be had (a WebAssembly build without them): every write
                // happens at once, on the caller's thread.
                m_threadless = true;
            }
        }
        if (!m_threadless) {
            m_pending = std::move(contents);
            ++m_submitted;
        }
    }
    if (m_threadless) return WriteHere(contents);
    m_changed.notify_all();
}

void DurableFileWriter::WriteHere(const std::string& contents) {
    Outcome outcome = WriteNow(m_file, contents);
    std::lock_guard lock(m_lock);
    m_outcome = std::move(outcome);
}

void DurableFileWriter::Wait() {
    std::unique_lock lock(m_lock);
    const std::uint64_t target = m_submitted;
    m_changed.wait(lock, [&] { return m_finished >= target; });
}

std::optional<DurableFileWriter::Outcome> DurableFileWriter::TakeOutcome() {
    std::lock_guard lock(m_lock);
    std::optional<Outcome> outcome = std::move(m_outcome);
    m_outcome.reset();
    return outcome;
}

void DurableFileWriter::Work() {
    std::unique_lock lock(m_lock);
    while (true) {
        m_changed.wait(lock, [&] { return m_pending || m_stopping; });
        // Stopping still writes what is pending: quitting must not lose the last save.
        if (!m_pending) return;
        const std::string contents = std::move(*m_pending);
        m_pending.reset();
        const std::uint64_t ticket = m_submitted;
        lock.unlock();
        Outcome outcome = WriteNow(m_file, contents);
        lock.lock();
        m_finished = ticket;
        m_outcome = std::move(outcome);
        m_changed.notify_all();
    }
}

std::optional<fs::path> DurableFileWriter::FollowLinks(fs::path path) {
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        std::error_code error;
        const fs::path next = fs::read_symlink(path, error);
        if (error) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

DurableFileWriter::Outcome DurableFileWriter::WriteNow(const fs::path& file,
                                                       const std::string& contents) {
    const std::optional<fs::path> target = FollowLinks(file);
    if (!target) return {false, "a loop of symbolic links"};
    struct stat status {};
    const bool exists = ::lstat(target->c_str(), &status) == 0;
    // Only a file is ever replaced: never a device, a pipe or a folder a link points at.
    if (exists && !S_ISREG(status.st_mode)) return {false, target->string() + " is not a file"};

    if (std::string error = MakeFolders(target->parent_path()); !error.empty()) {
        return {false, error};
    }
    const fs::path temporary = TemporaryFor(*target);
    // Left by a crash, or planted: removing it removes a link itself, never what it names,
    // and the exclusive creation below fails rather than open anything that is there.
    ::unlink(temporary.c_str());
    // The progress is the player's own: a new file is theirs alone, a replaced one keeps its
    // permissions but never set-user or set-group bits, whatever a file there had.
    const mode_t mode = exists ? (status.st_mode & 0777) : 0600;
    const int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) return {false, Reason(temporary.string())};
    // Exactly that mode, whatever the umask takes away.
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
    std::string error = ok ? std::string() : Reason("writing " + temporary.string());
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = Reason("closing " + temporary.string());
    }
    if (ok && std::rename(temporary.c_str(), target->c_str()) != 0) {
        ok = false;
        error = Reason("renaming " + temporary.string());
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return {false, error};
    }
    if (std::string error = SyncDirectory(target->parent_path()); !error.empty()) {
        return {false, error};
    }
    return {};
}

fs::path DurableFileWriter::TemporaryFor(const fs::path& target) {
    fs::path temporary = target;
    temporary += kTemporarySuffix + std::to_string(::getpid());
    return temporary;
}

std::string DurableFileWriter::MakeFolders(const fs::path& folder) {
    if (folder.empty()) return "";
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0) {
        return S_ISDIR(status.st_mode) ? "" : folder.string() + " is not a folder";
    }
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if (std::string error = MakeFolders(folder.parent_path()); !error.empty()) return error;
    }
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
        return Reason("making folder " + folder.string());
    }
    return SyncDirectory(folder.parent_path());
}
