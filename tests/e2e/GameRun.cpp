/*
 * Runs command lines through the shell and turns what they leave behind into a RunResult. Play
 * writes the script to a file and adds the usual settings, Launch joins settings, program and
 * options into one quoted line, and Shell runs it with its output sent to files, then reads and
 * parses them. The files sit in a temporary folder that lives as long as the object, numbered by
 * m_runs so that one run doesn't overwrite another's.
 */
#include "GameRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Lines of other kinds are skipped, and a path printed twice keeps its last value.
void ParseOutput(RunResult& result) {
    std::istringstream lines(result.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string kind, path;
        words >> kind >> path;
        if (kind == "rect") {
            PixelRect rect;
            words >> rect.x >> rect.y >> rect.w >> rect.h;
            result.rects[path] = rect;
        } else if (kind == "text") {
            std::string label;
            std::getline(words, label);
            // Just the space between path and label goes; a label's own leading spaces stay.
            if (!label.empty() && label.front() == ' ') label.erase(0, 1);
            result.texts[path] = label;
        }
    }
}

}  // namespace

std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            // A quote can't stand inside single quotes: close them, add an escaped one, reopen. So
            // it's becomes 'it'\''s'.
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string ShellWords(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words)
        line.append(line.empty() ? "" : " ").append(ShellQuoted(word));
    return line;
}

GameRun::GameRun() {
    std::string pattern = (fs::temp_directory_path() / "tapdash-e2e-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    m_folder = pattern;
}

GameRun::~GameRun() {
    // Kept when asked, to look at the screenshots of a failed test.
    if (std::getenv("TAPDASH_E2E_KEEP")) return;
    // With an error_code a failed removal doesn't throw, which would end the program from a
    // destructor.
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

fs::path GameRun::Write(const std::string& name, const std::string& text) const {
    const fs::path file = File(name);
    std::ofstream(file) << text;
    return file;
}

RunResult GameRun::Launch(const std::vector<std::string>& environment,
                          const std::vector<std::string>& arguments) const {
    // The shell wouldn't take a quoted 'VAR=value' as a setting; env does.
    std::vector<std::string> words = {"env"};
    words.insert(words.end(), environment.begin(), environment.end());
    words.push_back(TAPDASH_GAME);
    words.insert(words.end(), arguments.begin(), arguments.end());
    return Shell(ShellWords(words));
}

RunResult GameRun::Shell(const std::string& commandLine) const {
    const int run = ++m_runs;
    const fs::path out = m_folder / ("run" + std::to_string(run) + ".out");
    const fs::path err = m_folder / ("run" + std::to_string(run) + ".err");
    // The braces make the redirections cover a whole pipe or && chain, not just its last command.
    const std::string command = "{ " + commandLine + "; } >" + ShellQuoted(out.string()) + " 2>" +
                                ShellQuoted(err.string()) + " </dev/null";
    const int status = std::system(command.c_str());
    RunResult result;
    // A death by signal 9 becomes 137, the number a shell gives it.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(out);
    result.err = ReadAll(err);
    ParseOutput(result);
    return result;
}

RunResult GameRun::Play(const std::string& script, const std::vector<std::string>& environment,
                        const std::vector<std::string>& arguments) const {
    // Shell raises m_runs only later, so + 1 gives the script its own run's number: script1.txt
    // goes with run1.out.
    const fs::path scriptFile = m_folder / ("script" + std::to_string(m_runs + 1) + ".txt");
    // The temporary stream closes at the end of this statement, so the script is written before
    // the game starts.
    std::ofstream(scriptFile) << script;
    std::vector<std::string> settings = {"SDL_VIDEODRIVER=" TAPDASH_E2E_VIDEO_DRIVER,
                                         "SDL_AUDIODRIVER=dummy"};
    // env lets a later setting win, so the caller's can replace the two drivers.
    settings.insert(settings.end(), environment.begin(), environment.end());
    // --verbose: the tests read what the game asked the stand-in for.
    std::vector<std::string> options = {"--data-dir", DataDir().string(),  "--window",
                                        "360x640",    "--fixed-dt",        "0.016667",
                                        "--script",   scriptFile.string(), "--verbose"};
    options.insert(options.end(), arguments.begin(), arguments.end());
    return Launch(settings, options);
}

std::string Repeat(const std::string& lines, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += lines;
    return all;
}

std::string ToMainScreen() {
    return "waitfor UICanvas/Panel-Start/BG/Button-StartGame\n"
           "click UICanvas/Panel-Start/BG/Button-StartGame\n"
           "waitfor UICanvas/Panel-Main/BG 900\n"
           "wait 10\n";
}

}  // namespace e2e
