#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "engine/PreferenceStore.h"
#include "platform/desktop/DurableFileWriter.h"

// The player's progress in one small JSON file, written durably by a DurableFileWriter (a
// crash or a power cut leaves the old progress or the new, never a torn file; saves during
// play go to its thread and never hold up a frame).
//
// Reading trusts nothing: the progress must be a regular file of at most 1 MiB (a pipe or a
// link to a device neither hangs the start nor eats the memory) holding a JSON object whose
// "values" are all whole numbers within the int range. Anything else is damaged: the file is
// set aside under a new name at once, before any save could overwrite it (never deleted:
// someone may want to recover it), the game says so in one line and starts from the
// defaults. A progress file that is a symbolic link stays one; the file it names is read and
// written.
class FilePreferenceStore final : public engine::PreferenceStore {
public:
    static constexpr std::uintmax_t kLargestFile = 1 << 20;

    explicit FilePreferenceStore(std::filesystem::path file);
    // Writes what is not yet written and waits for it.
    ~FilePreferenceStore() override;

    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override { return m_values.count(key) != 0; }
    // Durable when it returns (or the failure has been said).
    void Flush() override;
    // Hands the values to the writer's thread and returns at once.
    void StartFlush() override;
    std::map<std::string, int> All() const override { return m_values; }

    const std::filesystem::path& File() const { return m_file; }

private:
    void Read();
    // Why the text is not a progress file ("" when it is one); fills m_values when it is.
    std::string Parse(const std::string& text);
    // Moves the damaged `what` out of the way and says so, with `why`.
    void SetAside(const std::filesystem::path& what, const std::string& why);
    void Submit();
    // Says a failed write once, and marks the values to go again at the next save.
    void NoteWrites();

    std::filesystem::path m_file;
    std::map<std::string, int> m_values;
    bool m_dirty = false;
    bool m_writeFailed = false;
    // A damaged file that could not be set aside is never saved over.
    bool m_keepOff = false;
    DurableFileWriter m_writer;  // last: its thread finishes before the rest goes
};
