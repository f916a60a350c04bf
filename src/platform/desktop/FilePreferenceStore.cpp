#include "platform/desktop/FilePreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>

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

bool WriteAll(int fd, const std::string& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(fs::path file) : m_file(std::move(file)) {
    Read();
}

FilePreferenceStore::~FilePreferenceStore() {
    if (m_dirty) Flush();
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
    if (!m_dirty) return;
    if (Write()) {
        m_dirty = false;
        m_writeFailed = false;
    }
}

void FilePreferenceStore::Read() {
    std::error_code error;
    if (!fs::exists(m_file, error)) return;  // a first start
    std::ifstream in(m_file, std::ios::binary);
    if (!in) {
        SetAside("cannot be read");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::optional<engine::ProgressDocument> document = engine::ProgressDocument::Parse(text.str());
    if (!document) {
        SetAside("is damaged");
        return;
    }
    m_values = std::move(document->values);
    if (document->skipped) {
        engine::Log::Problem("progress file " + m_file.string() +
                             " holds values that are not whole numbers; those start from their "
                             "defaults");
    }
}

void FilePreferenceStore::SetAside(const std::string& why) {
    fs::path aside = m_file;
    aside += ".damaged-" + Timestamp();
    // Two damaged files within one second must not overwrite each other.
    std::error_code error;
    for (int n = 2; fs::exists(aside, error); ++n) {
        aside = m_file;
        aside += ".damaged-" + Timestamp() + "-" + std::to_string(n);
    }
    fs::rename(m_file, aside, error);
    engine::Log::Problem("progress file " + m_file.string() + " " + why +
                         (error ? "" : "; kept as " + aside.string()) +
                         "; starting from a fresh progress");
}

bool FilePreferenceStore::Write() {
    const std::string data = engine::ProgressDocument::Write(m_values);

    std::error_code error;
    if (m_file.has_parent_path()) fs::create_directories(m_file.parent_path(), error);
    fs::path temporary = m_file;
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && WriteAll(fd, data) && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(temporary.c_str(), m_file.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        if (!m_writeFailed) {
            engine::Log::Problem("cannot save progress to " + m_file.string() +
                                 "; it stays in memory and is tried again at the next save");
        }
        m_writeFailed = true;
        return false;
    }
    SyncDirectory(m_file.parent_path());
    return true;
}
