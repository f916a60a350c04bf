#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// One of our programs run as a real process, the way a player's system runs it: fed on its
// standard input, read on its standard output line by line, and ended by a signal.
class ChildProcess {
public:
    // `arguments` start with the program; `environment` are VAR=value settings added to ours.
    // With `withErrors` its standard error comes through ReadLine too.
    ChildProcess(const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment = {}, bool withErrors = false);
    // Kills the process if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void Write(const std::string& text);
    // Its input ends, as a script's does.
    void CloseInput();
    // Nobody reads it any more, as when `| head -1` has had its line.
    void CloseOutput();
    // The next line it printed, or nothing if none came within `timeout` (or it ended).
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    void Signal(int signal);
    pid_t Pid() const { return m_pid; }
    // Waits at most `timeout` for the process to end; its wait status, or nothing.
    std::optional<int> Wait(std::chrono::milliseconds timeout);

private:
    pid_t m_pid = -1;
    int m_in = -1;
    int m_out = -1;
    std::string m_buffered;
    bool m_ended = false;
};
