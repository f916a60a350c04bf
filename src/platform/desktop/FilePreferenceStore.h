#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/PreferenceStore.h"

// The player's progress in one small JSON file. Writes go to a temporary file that is synced
// and then renamed over the old one, so a crash or a power cut leaves either the old progress
// or the new, never a torn file. A damaged file is set aside under a new name (never deleted:
// someone may want to recover it), the values that could still be read are kept, and the
// rest start from their defaults; that is said in one line.
class FilePreferenceStore final : public engine::PreferenceStore {
public:
    explicit FilePreferenceStore(std::filesystem::path file);
    ~FilePreferenceStore() override;

    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override { return m_values.count(key) != 0; }
    void Flush() override;
    std::map<std::string, int> All() const override { return m_values; }

    const std::filesystem::path& File() const { return m_file; }

private:
    void Read();
    void SetAside(const std::string& why);
    bool Write();

    std::filesystem::path m_file;
    std::map<std::string, int> m_values;
    bool m_dirty = false;
    bool m_writeFailed = false;
};
