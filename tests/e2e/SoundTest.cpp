// The pause panel's sound switches in the real game: they are kept in the progress file for
// the next start, and a game with both off is silent at the sound device. SDL's disk audio
// driver records what the device was given; sox measures it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "GameRun.h"
#include "Screenshot.h"

namespace e2e {
namespace {

// Runs the game from scripts and checks the sound switches in three places: the saved JSON, the
// buttons' pictures and the raw audio output. StoreSwitches prepares a progress file before a run
// and SavedValues reads it afterwards. RecordedPeak plays with the output going to a file and
// hands that to PeakOf, which has sox measure it. Runs on the same GameRun share its data folder,
// so a test that needs a fresh start makes another GameRun.
const std::string kPause = "UICanvas/Panel-Main/BG/Button-Pause";
const std::string kMusic = "UICanvas/Panel-Main/Panel-Pause/BG/Button-Music";
const std::string kSound = "UICanvas/Panel-Main/Panel-Pause/BG/Button-Sound";
const std::string kSpeedButton = "UICanvas/Panel-Main/BG/Empty-Character/Button-ClickAddSpeed";

std::string Shot(const GameRun& run, const std::string& name) {
    return "screenshot " + run.File(name).string() + "\n";
}

// Parsing is told not to throw: a missing or malformed file gives null JSON, as does one without
// "values".
nlohmann::json SavedValues(const GameRun& run) {
    std::ifstream in(run.DataDir() / "progress.json");
    const nlohmann::json saved = nlohmann::json::parse(in, nullptr, false);
    return saved.is_discarded() ? nlohmann::json() : saved.value("values", nlohmann::json());
}

// The folder is made first because an output stream creates files but not directories. The stream
// is a temporary, closed at the end of its statement, so the file is complete before the game
// starts.
void StoreSwitches(const GameRun& run, int music, int soundEffects) {
    std::filesystem::create_directories(run.DataDir());
    std::ofstream(run.DataDir() / "progress.json")
        << R"({"format": "tapdash-progress", "version": 1, "values": {"MusicOn": )" << music
        << R"(, "SoundEffectsOn": )" << soundEffects << "}}";
}

TEST(Sound, TheSwitchesAreKeptForTheNextStart) {
    GameRun run;
    const std::string icons = "rect " + kMusic + "\nrect " + kSound + "\n";
    const RunResult first = run.Play(ToMainScreen() + "click " + kPause + "\nwait 5\n" + icons +
                                     Shot(run, "on.png") + "click " + kMusic + "\nclick " + kSound +
                                     "\nwait 5\n" + Shot(run, "off.png") + "close\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const nlohmann::json values = SavedValues(run);
    // The default of -1 tells a switch that was never saved from one saved as off.
    EXPECT_EQ(values.value("MusicOn", -1), 0) << values;
    EXPECT_EQ(values.value("SoundEffectsOn", -1), 0) << values;

    // The second run clicks neither switch, so if they look off, that comes from the progress
    // file.
    const RunResult second =
        run.Play(ToMainScreen() + "click " + kPause + "\nwait 5\n" + Shot(run, "restarted.png"));
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const Screenshot on(run.File("on.png")), off(run.File("off.png")),
        restarted(run.File("restarted.png"));
    for (const std::string& button : {kMusic, kSound}) {
        // The rectangles reported by the first run serve for the second run's picture too, which
        // relies on the panel opening at the same place.
        const PixelRect icon = first.rects.at(button);
        EXPECT_GT(on.ChangedShare(off, icon), 0.05) << button << ": the picture shows the switch";
        EXPECT_LT(off.ChangedShare(restarted, icon), 0.002) << button << ": still off";
    }
}

// The peak of the recorded output (0 to 1), or nothing when the device was never opened.
std::optional<double> PeakOf(const GameRun& run, const std::filesystem::path& recording) {
    if (!std::filesystem::exists(recording)) return std::nullopt;
    // What SDL_mixer opens the device with: 16-bit signed stereo at 44.1 kHz.
    const RunResult stat = run.Shell("sox -t raw -r 44100 -e signed -b 16 -c 2 " +
                                     ShellQuoted(recording.string()) + " -n stat");
    // The stat effect of sox prints its figures on stderr, not stdout.
    std::istringstream lines(stat.err);
    std::string line;
    double peak = 0;
    bool read = false;
    while (std::getline(lines, line)) {
        // A wave need not be symmetric, so both ends count: a maximum of 0.20 and a minimum of
        // -0.35 give a peak of 0.35.
        for (const char* name : {"Maximum amplitude:", "Minimum amplitude:"}) {
            if (line.rfind(name, 0) == 0) {
                peak = std::max(peak, std::abs(std::stod(line.substr(std::string(name).size()))));
                read = true;
            }
        }
    }
    // Without this, output that could not be read would leave the peak at 0 and pass for silence.
    EXPECT_TRUE(read) << stat.err;
    return peak;
}

class SoundDevice : public testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v sox >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "sox is not installed (Debian: sox)";
    }
    // Plays a little (music, coins, the car) with the device writing into a file.
    std::optional<double> RecordedPeak(const GameRun& run,
                                       const std::vector<std::string>& arguments = {}) {
        const std::filesystem::path recording = run.File("output.raw");
        const std::string taps = Repeat("click " + kSpeedButton + "\nwait 4\n", 8);
        const RunResult result = run.Play(
            ToMainScreen() + taps + "wait 30\n",
            {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + recording.string()}, arguments);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return PeakOf(run, recording);
    }
};

// The first run proves that the recording catches sound at all; without it, a zero from the second
// would prove nothing.
TEST_F(SoundDevice, WithBothSwitchesOffNothingIsHeard) {
    GameRun heard;
    const std::optional<double> loud = RecordedPeak(heard);
    ASSERT_TRUE(loud);
    EXPECT_GT(*loud, 0.01) << "the recording holds the game's sound";

    GameRun silent;
    StoreSwitches(silent, 0, 0);
    const std::optional<double> quiet = RecordedPeak(silent);
    ASSERT_TRUE(quiet) << "the device is open, and given silence";
    EXPECT_EQ(*quiet, 0.0);
}

TEST_F(SoundDevice, MuteOpensNoDeviceAndLeavesTheSwitchesAlone) {
    GameRun run;
    // The two values differ on purpose: a game that saved both as off, or both as on, would change
    // one of them.
    StoreSwitches(run, 1, 0);
    // The result must hold no value. A recording of pure silence would hold 0.0 and fail here.
    EXPECT_FALSE(RecordedPeak(run, {"--mute"}));
    const nlohmann::json values = SavedValues(run);
    EXPECT_EQ(values.value("MusicOn", -1), 1) << values;
    EXPECT_EQ(values.value("SoundEffectsOn", -1), 0) << values;
}

}  // namespace
}  // namespace e2e
