#include "platform/desktop/FilePreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>

#include "engine/Log.h"
#include "engine/ProgressDocument.h"

namespace fs = std::filesystem;

namespace {

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

enum class Opened { kText, kMissing, kUnreadable, kNotAFile, kTooLarge };

// Reads the file without ever blocking or reading without end: the open does not wait for a
// writer on a pipe, and only a regular file of at most `largest` bytes is read.
Opened ReadSmallFile(const fs::path& path, std::uintmax_t largest, std::string& text,
                     std::string& error) {
    // The links were followed already; one that appears now is not followed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        if (why == ENOENT) return Opened::kMissing;
        error = std::strerror(why);
        return why == ELOOP ? Opened::kNotAFile : Opened::kUnreadable;
    }
    struct stat status {};
    Opened result = Opened::kText;
    if (::fstat(fd, &status) != 0) {
        error = std::strerror(errno);
        result = Opened::kUnreadable;
    } else if (!S_ISREG(status.st_mode)) {
        result = Opened::kNotAFile;
    } else if (static_cast<std::uintmax_t>(status.st_size) > largest) {
        result = Opened::kTooLarge;
    } else {
        // One byte more than its size tells a file that grew since fstat.
        text.resize(static_cast<std::size_t>(status.st_size) + 1);
        std::size_t got = 0;
        while (got <= largest) {
            if (got == text.size()) text.resize(std::min<std::size_t>(2 * got, largest + 1));
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error = std::strerror(errno);
                result = Opened::kUnreadable;
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
        if (result == Opened::kText && got > largest) result = Opened::kTooLarge;
    }
    ::close(fd);
    return result;
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(fs::path file)
    : m_file(std::move(file)), m_writer(m_file) {
    Open();
}

void FilePreferenceStore::Open() {
    const std::optional<fs::path> target = DurableFileWriter::FollowLinks(m_file);
    // Locked beside the file the progress is, so two links to one file share one lock.
    m_lock = std::make_unique<ProgressLock>(target.value_or(m_file));
    if (m_lock->Result() == ProgressLock::State::kInUse) {
        return Refuse(Refusal::kInUse,
                      "the progress " + m_file.string() +
                          " is in use by another tapdash game or tapdash-sim; close that one "
                          "first (this one ends and leaves the progress as it is)");
    }
    if (!target) return SetAside(m_file, "is a loop of symbolic links");
    if (m_lock->Result() == ProgressLock::State::kHeld) RemoveStaleTemporaries(*target);
    Read(*target);
}

void FilePreferenceStore::Refuse(Refusal refusal, const std::string& why) {
    m_refusal = refusal;
    m_refusalReason = why;
    m_keepOff = true;
    m_keepOffReason = why;
    m_values.clear();
}

void FilePreferenceStore::RemoveStaleTemporaries(const fs::path& target) const {
    // Only this process writes now: whatever temporaries are there were cut short by a crash.
    const std::string name = target.filename().string();
    const std::string prefix = name + DurableFileWriter::kTemporarySuffix;
    const std::string older = name + ".tmp";  // what earlier builds named theirs
    std::error_code error;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (entry != older && entry.rfind(prefix, 0) != 0) continue;
        struct stat status {};
        // A file or a link (the link itself goes, never what it names); never a folder.
        if (::lstat(it->path().c_str(), &status) == 0 &&
            (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode))) {
            ::unlink(it->path().c_str());
        }
    }
}

engine::SaveStatus FilePreferenceStore::Status() const {
    engine::SaveStatus status;
    if (m_keepOff) {
        status.readOnly = true;
        status.reason = m_keepOffReason;
    } else if (m_writeFailed) {
        status.failing = true;
        status.reason = m_writeError;
    }
    return status;
}

FilePreferenceStore::~FilePreferenceStore() {
    Flush();
}

int FilePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void FilePreferenceStore::SetInt(const std::string& key, int value) {
    // Setting what is stored changes nothing to write.
    auto [it, added] = m_values.try_emplace(key, value);
    if (!added && it->second == value) return;
    it->second = value;
    m_dirty = true;
}

void FilePreferenceStore::Flush() {
    if (m_dirty) Submit();
    m_writer.Wait();
    NoteWrites();
}

void FilePreferenceStore::StartFlush() {
    // A write that failed since the last save is said now, and its values go again.
    NoteWrites();
    if (m_dirty) Submit();
}

void FilePreferenceStore::Submit() {
    if (m_keepOff) return;
    m_writer.Submit(engine::ProgressDocument::Write(m_values));
    m_dirty = false;
}

void FilePreferenceStore::NoteWrites() {
    const std::optional<DurableFileWriter::Outcome> outcome = m_writer.TakeOutcome();
    if (!outcome) return;
    if (outcome->ok) {
        m_writeFailed = false;
        return;
    }
    m_dirty = true;
    m_writeError = outcome->error;
    if (!m_writeFailed) {
        engine::Log::Problem("cannot save progress to " + m_file.string() + " (" + outcome->error +
                             "); it stays in memory and is tried again at the next save");
    }
    m_writeFailed = true;
}

void FilePreferenceStore::Read(const fs::path& target) {
    std::string text;
    std::string error;
    switch (ReadSmallFile(target, kLargestFile, text, error)) {
        case Opened::kMissing:
            return;  // a first start (or a link to a file not made yet)
        // A file that is there but cannot be read now (permission denied, a failing disk) is
        // no damage: moving it or saving over it could lose the progress for good.
        case Opened::kUnreadable:
            return Refuse(Refusal::kUnreadable, "the progress " + m_file.string() +
                                                    " cannot be read (" + error +
                                                    "); it is left as it is");
        // What is no file at all is moved aside by its own name: a link to a device goes,
        // the device stays.
        case Opened::kNotAFile: return SetAside(m_file, "is not a regular file");
        case Opened::kTooLarge: return SetAside(target, "is larger than 1 MiB");
        case Opened::kText: break;
    }
    if (std::string why = Parse(text); !why.empty()) SetAside(target, why);
}

std::string FilePreferenceStore::Parse(const std::string& text) {
    std::optional<engine::ProgressDocument> document = engine::ProgressDocument::Parse(text);
    if (!document) return "is damaged";
    if (document->Newer()) {
        // What it holds is played with as far as this game understands it; the file stays
        // for the newer game.
        m_values = std::move(document->values);
        m_keepOff = true;
        m_keepOffReason = "the progress is from a newer version of the game";
        engine::Log::Problem("progress file " + m_file.string() +
                             " was saved by a newer version of the game (format " +
                             std::to_string(document->version) + ", this one knows " +
                             std::to_string(engine::ProgressDocument::kVersion) +
                             "); it is left as it is and this play is not saved");
        return "";
    }
    if (std::string why = document->Damage(); !why.empty()) return why;
    m_values = std::move(document->values);
    return "";
}

void FilePreferenceStore::SetAside(const fs::path& what, const std::string& why) {
    m_values.clear();
    fs::path aside = what;
    aside += ".damaged-" + Timestamp();
    // Two damaged files within one second must not overwrite each other.
    for (int n = 2; Exists(aside); ++n) {
        aside = what;
        aside += ".damaged-" + Timestamp() + "-" + std::to_string(n);
    }
    const bool moved = std::rename(what.c_str(), aside.c_str()) == 0;
    const int whyNot = errno;
    if (moved) {
        engine::Log::Problem("progress file " + m_file.string() + " " + why + "; kept as " +
                             aside.string() + "; starting from a fresh progress");
        return;
    }
    m_keepOff = true;
    m_keepOffReason = "the damaged progress file could not be moved aside";
    engine::Log::Problem("progress file " + m_file.string() + " " + why +
                         " and cannot be moved aside (" + std::strerror(whyNot) +
                         "); the game starts from a fresh progress and will not save over it");
}
