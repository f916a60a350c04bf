// The Android side's answers among a player's presses: the input is a little program of
// presses of the buttons that are shown, frames, answers to rewarded advertisements (exact
// "Reward", or any text) and other messages to the ad host. After every step the game must
// hold together (PlayedGame's checks); above all, coins from an advertisement come only for
// the exact "Reward" while a reward is pending. One game plays all the inputs, as one
// player's long session.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "PlayedGame.h"

namespace {

// Reads the program's bytes; past the end every read is 0.
class Program {
public:
    Program(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Done() const { return m_at >= m_size; }
    std::uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::string Text() {
        std::string text;
        for (std::size_t length = Byte() % 24; length > 0 && !Done(); --length) {
            text.push_back(static_cast<char>(Byte()));
        }
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

const char* const kOtherMessages[] = {"ChangePlatform", "SetAdTagToTrue"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static PlayedGame game;
    Program program(data, size);
    while (!program.Done()) {
        switch (program.Byte() % 8) {
            case 0:
            case 1:
            case 2: {
                const std::vector<std::string> pressable = game.Pressable();
                if (!pressable.empty()) game.Press(pressable[program.Byte() % pressable.size()]);
                break;
            }
            case 3: game.Frame(static_cast<float>(program.Byte()) / 255.0f * 0.5f); break;
            case 4: game.Answer(program.Text()); break;
            case 5: game.Answer("Reward"); break;
            case 6:
                game.Background(true);
                game.Background(false);
                break;
            default: game.Send(kOtherMessages[program.Byte() % 2], program.Text()); break;
        }
        for (const std::string& failure : game.Failures()) Require(false, failure);
    }
    return 0;
}
