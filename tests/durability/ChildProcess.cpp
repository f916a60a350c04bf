/*
 * Runs a program as a child with two pipes, one into its standard input and one from its standard
 * output, and talks to it in text. Write sends, and ReadLine gathers the answers in a buffer that
 * survives between calls. CloseInput lets the child see the end of its input, after which its
 * output can be read to the end and Wait can collect the status. The destructor kills and reaps a
 * child that Wait has not collected.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

// The result points into the strings, which must outlive it unchanged; the closing null is how the
// spawn call finds the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::vector<std::string>& environment, bool withErrors) {
    int in[2];
    int out[2];
    // Close-on-exec keeps our ends out of the child: if it held the writing end of its own input,
    // CloseInput would never give it an end of file. The copies made by dup2 below lose the flag
    // and stay open.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("no pipes");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (withErrors) posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    std::vector<std::string> argv = arguments;
    std::vector<std::string> envp;
    for (char** setting = environ; *setting; ++setting) envp.emplace_back(*setting);
    envp.insert(envp.end(), environment.begin(), environment.end());
    const int spawned = posix_spawnp(&m_pid, argv[0].c_str(), &actions, nullptr,
                                     Pointers(argv).data(), Pointers(envp).data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_in = in[1];
    m_out = out[0];
    if (spawned != 0) throw std::runtime_error("cannot start " + argv[0]);
    // A process that ended must not take the test with it through SIGPIPE.
    ::signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    // Once Wait has reaped the child, its number may belong to another process, so no signal goes
    // out then.
    if (!m_ended) {
        ::kill(m_pid, SIGKILL);
        Wait(std::chrono::seconds(10));
    }
    if (m_in >= 0) ::close(m_in);
    if (m_out >= 0) ::close(m_out);
}

void ChildProcess::Write(const std::string& text) {
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(m_in, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return;  // it ended; what it did is checked by the test
        written += static_cast<std::size_t>(n);
    }
}

void ChildProcess::CloseInput() {
    ::close(m_in);
    m_in = -1;
}

void ChildProcess::CloseOutput() {
    ::close(m_out);
    m_out = -1;
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        // Buffered lines go out before the clock is looked at: one read of "a\nb\nc" serves two
        // calls, and c waits for its newline.
        if (const auto end = m_buffered.find('\n'); end != std::string::npos) {
            std::string line = m_buffered.substr(0, end);
            m_buffered.erase(0, end + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd ready{m_out, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        char chunk[4096];
        const ssize_t n = ::read(m_out, chunk, sizeof chunk);
        // At the end of the output an unfinished last line stays in the buffer and is not
        // returned.
        if (n <= 0) return std::nullopt;
        m_buffered.append(chunk, static_cast<std::size_t>(n));
    }
}

void ChildProcess::Signal(int signal) {
    ::kill(m_pid, signal);
}

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        int status = 0;
        // Asks without blocking, and at least once even with a zero timeout.
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_ended = true;
            return status;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
