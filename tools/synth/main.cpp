// tapdash-synth OUTDIR: writes the game's sounds as WAV files into OUTDIR.
#include <exception>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "SoundBank.h"
#include "WavWriter.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: tapdash-synth OUTDIR\n";
        // Status 2 marks wrong usage, while 1 means that making or writing a sound failed.
        return 2;
    }
    try {
        const std::filesystem::path dir = argv[1];
        // Must come before the writes, since opening a file stream does not create missing
        // folders; an existing folder is fine.
        std::filesystem::create_directories(dir);
        const std::vector<std::pair<std::string, std::function<std::vector<float>()>>> sounds{
            {"GetCoin", &SoundBank::GetCoin},
            {"Car1", &SoundBank::Car1},
            {"Breathing", &SoundBank::Breathing},
            {"BG", &SoundBank::BG},
        };
        // Each clip is generated just before it is written, so a failure leaves the earlier files
        // in place.
        for (const auto& [name, make] : sounds) WavWriter::Write(dir / (name + ".wav"), make());
    } catch (const std::exception& e) {
        std::cerr << "tapdash-synth: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
