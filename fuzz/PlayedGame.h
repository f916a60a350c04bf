#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

// The whole game, headless, played by something that is not a player: a seeded monkey or a
// fuzzer. It offers only what a player could do (press a button that is shown on the screen on
// top, let time pass, answer an advertisement as the Android side would, go to the background
// and back) and checks after every step that the game still holds together:
//   - coins never below 0; the four levels never below their start (the car's bonus aside);
//     the run level within the ten rows; the car one of the three and owned;
//   - the time scale 0 or 1; no problem line; the live objects bounded;
//   - coins from an advertisement only for the exact answer "Reward" while a reward is
//     pending, and then exactly the amount that was offered.
// What broke is kept as one line each.
class PlayedGame {
public:
    PlayedGame();
    ~PlayedGame();
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    // The buttons a player could press now, by path from the UI root ("UICanvas/..."): shown,
    // pressable, on the screen on top. The exit buttons are left out: they end the
    // application, and the play with it.
    std::vector<std::string> Pressable() const;
    void Press(const std::string& path);
    // The Android side's answer to a rewarded advertisement, delivered in a frame of no time.
    void Answer(const std::string& text);
    // Any other message to the ad host (ChangePlatform, SetAdTagToTrue).
    void Send(const std::string& operation, const std::string& text);
    void Frame(float seconds);
    void Background(bool background);

    // Ends the game through the pause panel's exit, as a player leaving it, and checks that
    // the store holds the progress.
    void Exit();

    const std::vector<std::string>& Failures() const { return m_failures; }
    std::int64_t FramesPlayed() const;
    std::size_t MostObjects() const { return m_mostObjects; }

private:
    void Check(const std::string& after);
    void Fail(const std::string& after, const std::string& what);
    std::size_t RewardRequests() const;

    std::unique_ptr<engine::Engine> m_engine;
    std::vector<std::string> m_problems;
    std::vector<std::string> m_failures;
    // What the pending reward pays; 0 while none is pending.
    int m_pendingAmount = 0;
    std::size_t m_objectLimit = 0;
    std::size_t m_mostObjects = 0;
};
