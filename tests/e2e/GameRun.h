#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// Runs the real `tapdash` program in a window nobody sees (SDL's offscreen or dummy video
// driver, the dummy sound driver) with an automation script, the way a player would play it, and
// collects what it printed. Every run has its own folder for screenshots and progress.
namespace e2e {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
    // "rect PATH X Y W H" lines of the script, by PATH.
    std::map<std::string, PixelRect> rects;
    // "text PATH LABEL" lines, by PATH.
    std::map<std::string, std::string> texts;
};

class GameRun {
public:
    GameRun();
    ~GameRun();

    const std::filesystem::path& Folder() const { return m_folder; }
    std::filesystem::path DataDir() const { return m_folder / "data"; }
    std::filesystem::path File(const std::string& name) const { return m_folder / name; }
    // The file of that name in the run's folder, written with `text`.
    std::filesystem::path Write(const std::string& name, const std::string& text) const;

    // Plays `script` (the game's automation format) at a fixed 60 frames a second in a
    // 360x640 window. `environment` are extra VAR=value settings; `arguments` extra options.
    RunResult Play(const std::string& script, const std::vector<std::string>& environment = {},
                   const std::vector<std::string>& arguments = {}) const;
    // Runs the program with exactly these settings and options (nothing added).
    RunResult Launch(const std::vector<std::string>& environment,
                     const std::vector<std::string>& arguments) const;
    // Runs a shell command line, collecting what it prints as the game's runs do.
    RunResult Shell(const std::string& commandLine) const;

private:
    std::filesystem::path m_folder;
    mutable int m_runs = 0;
};

// Single quotes for the shell: everything inside is literal.
std::string ShellQuoted(const std::string& text);
// The words as one command line, each quoted.
std::string ShellWords(const std::vector<std::string>& words);

// Script lines that start the game and wait for the main screen.
std::string ToMainScreen();
// The lines `times` times over.
std::string Repeat(const std::string& lines, int times);

}  // namespace e2e
