#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/PreferenceStore.h"
#include "platform/desktop/DurableFileWriter.h"
#include "platform/desktop/ProgressLock.h"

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
//
// Some files are neither read nor set aside, and never written: one kept by a newer game (it is
// read as far as it can be, and the play is not saved), and one this game may not play with
// at all (Refused): another game holds its lock (see ProgressLock), or it exists but cannot be
// read (permission denied, an I/O error), which is no damage and must stay where it is.
class FilePreferenceStore final : public engine::PreferenceStore {
public:
    static constexpr std::uintmax_t kLargestFile = 1 << 20;

    enum class Refusal { kNone, kInUse, kUnreadable };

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
    engine::SaveStatus Status() const override;

    // Why the game must not play with this progress (kNone when it may), and the line that
    // says so; a refused store holds nothing and writes nothing.
    Refusal Refused() const { return m_refusal; }
    const std::string& RefusalReason() const { return m_refusalReason; }

    const std::filesystem::path& File() const { return m_file; }

private:
    // Takes the lock, clears what earlier runs left and reads the progress.
    void Open();
    void Refuse(Refusal refusal, const std::string& why);
    // Temporary files of writes a crash cut short.
    void RemoveStaleTemporaries(const std::filesystem::path& target) const;
    void Read(const std::filesystem::path& target);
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
    std::string m_writeError;
    // Never saved over: a damaged file that could not be set aside, a newer game's, a refused
    // one. Why, for the status.
    bool m_keepOff = false;
    std::string m_keepOffReason;
    Refusal m_refusal = Refusal::kNone;
    std::string m_refusalReason;
    std::unique_ptr<ProgressLock> m_lock;
    DurableFileWriter m_writer;  // last: its thread finishes before the rest goes
};
