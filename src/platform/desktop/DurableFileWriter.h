#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

// Replaces one file's contents durably, on a thread of its own, so that a save during play
// never waits for the disk: syncing a file and its folder can take tens of milliseconds on a
// slow card, longer than a frame. The contents handed over are written in order; one that is
// still waiting when a newer one comes is dropped, so the newest always wins and the thread
// never falls behind. Destroying the writer waits for the last contents to be on disk.
//
// A write goes to a temporary file beside the target, named after the process, created fresh
// (a stale or planted one is removed first, and it is never opened through a link) with the
// target's permissions less any set-id bits (0600 for a new file), synced, renamed over the
// target, and the folder is synced; folders it has to make are synced into theirs. A crash or
// a power cut leaves the old contents or the new, never a torn file, and a sync that fails
// fails the write. A target that is a symbolic link is written through: the link stays, the file it
// names gets the new contents.
class DurableFileWriter {
public:
    struct Outcome {
        bool ok = true;
        std::string error;  // why the write failed, for the one line that says so
    };

    explicit DurableFileWriter(std::filesystem::path file);
    ~DurableFileWriter();
    DurableFileWriter(const DurableFileWriter&) = delete;
    DurableFileWriter& operator=(const DurableFileWriter&) = delete;

    // Hands over the file's next contents and returns at once.
    void Submit(std::string contents);
    // Waits until everything handed over so far is written (or has failed).
    void Wait();
    // The outcome of the newest write finished since the last call, if any.
    std::optional<Outcome> TakeOutcome();

    // The write itself, on the calling thread.
    static Outcome WriteNow(const std::filesystem::path& file, const std::string& contents);
    // Makes the folder and any missing folder above it, each synced into its parent; why it
    // could not, or "".
    static std::string MakeFolders(const std::filesystem::path& folder);
    // What the temporary files beside `target` are named after: `target` + this + a pid.
    static constexpr const char* kTemporarySuffix = ".tmp-";
    static std::filesystem::path TemporaryFor(const std::filesystem::path& target);
    // The file a path names once symbolic links are followed (the path itself when it is
    // not a link or does not exist); nothing for a loop of links.
    static std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path);

private:
    void Work();
    void WriteHere(const std::string& contents);

    const std::filesystem::path m_file;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::optional<std::string> m_pending;
    std::uint64_t m_submitted = 0;
    std::uint64_t m_finished = 0;
    std::optional<Outcome> m_outcome;
    bool m_stopping = false;
    // No thread could be started: writes happen in Submit.
    bool m_threadless = false;
    std::thread m_thread;  // started by the first Submit
};
