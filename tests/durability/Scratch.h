#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// What the durability tests share around the programs they run: a folder of the test's own
// for the progress and scripts, read back byte for byte, and the play the desktop game scripts.

// A folder under the system's temporary one, named for the test and this process, so two
// runs of the suite never share one.
inline std::filesystem::path ScratchPath(const std::string& name) {
    return std::filesystem::temp_directory_path() /
           ("tapdash-" + name + "-" + std::to_string(::getpid()));
}

// The same folder, emptied of whatever an earlier run left in it.
inline std::filesystem::path FreshFolder(const std::string& name) {
    const std::filesystem::path folder = ScratchPath(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The desktop game's script: the start screen left, then three taps on the space key.
inline const std::string kThreeTaps =
    "waitfor UICanvas/Panel-Start/BG/Button-StartGame\n"
    "click UICanvas/Panel-Start/BG/Button-StartGame\n"
    "waitfor UICanvas/Panel-Main/BG\n"
    "key space\nwait 2\nkey space\nwait 2\nkey space\nwait 2\n";
// The three taps, their coins shown, then the game runs on until it is told to end.
inline const std::string kThreeTapsShown =
    kThreeTaps +
    "text UICanvas/Panel-Main/BG/Button-RemainCoin/Text-RemainCoin\n"
    "wait 1000000\n";
