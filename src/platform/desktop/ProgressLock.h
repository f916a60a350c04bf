#pragma once

#include <filesystem>
#include <string>

// One game at a time on a progress file. Two games that both load the progress, play and save
// would each write over what the other earned; so the first to start holds an advisory lock
// (flock) on a file beside the progress for as long as it runs, and a second one is told that
// the progress is in use. The kernel lets go of the lock when the process ends, however it
// ends, so a kill or a crash never leaves the progress locked.
//
// The lock file itself is never removed: removing it while another game waits to lock it would
// let two games hold two different files.
class ProgressLock {
public:
    enum class State {
        kHeld,    // ours until this is destroyed
        kInUse,   // another process holds it
        kNoLock,  // the folder takes no lock file (read-only, or no locks on this file system)
    };

    // Takes the lock for `progress`, making its folder first if there is none.
    explicit ProgressLock(const std::filesystem::path& progress);
    ~ProgressLock();
    ProgressLock(const ProgressLock&) = delete;
    ProgressLock& operator=(const ProgressLock&) = delete;

    State Result() const { return m_state; }
    // Why there is no lock, for kNoLock.
    const std::string& Error() const { return m_error; }

    static std::filesystem::path FileFor(const std::filesystem::path& progress);

private:
    int m_fd = -1;
    State m_state = State::kNoLock;
    std::string m_error;
};
