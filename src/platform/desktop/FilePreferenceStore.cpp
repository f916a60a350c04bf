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
    Read();
}

FilePreferenceStore::~FilePreferenceStore() {
    Flush();
}

int FilePreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void FilePreferenceStore::SetInt(const std::string& key, int value) {
    m_values[key] = value;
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
    if (!m_writeFailed) {
        engine::Log::Problem("cannot save progress to " + m_file.string() + " (" + outcome->error +
                             "); it stays in memory and is tried again at the next save");
    }
    m_writeFailed = true;
}

void FilePreferenceStore::Read() {
    const std::optional<fs::path> target = DurableFileWriter::FollowLinks(m_file);
    if (!target) return SetAside(m_file, "is a loop of symbolic links");
    std::string text;
    std::string error;
    switch (ReadSmallFile(*target, kLargestFile, text, error)) {
        case Opened::kMissing:
            return;  // a first start (or a link to a file not made yet)
        // What cannot be read, or is no file at all, is moved aside by its own name: a link
        // to a device goes, the device stays.
        case Opened::kUnreadable: return SetAside(m_file, "cannot be read (" + error + ")");
        case Opened::kNotAFile: return SetAside(m_file, "is not a regular file");
        case Opened::kTooLarge: return SetAside(*target, "is larger than 1 MiB");
        case Opened::kText: break;
    }
    if (std::string why = Parse(text); !why.empty()) SetAside(*target, why);
}

std::string FilePreferenceStore::Parse(const std::string& text) {
    std::optional<engine::ProgressDocument> document = engine::ProgressDocument::Parse(text);
    if (!document) return "is damaged";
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
    engine::Log::Problem("progress file " + m_file.string() + " " + why +
                         " and cannot be moved aside (" + std::strerror(whyNot) +
                         "); the game starts from a fresh progress and will not save over it");
}
