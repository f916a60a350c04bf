#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"

// What the entry points (the desktop game, the browser's and the headless driver) share.
namespace app {

// Where the game's data is, and every folder that was looked at to find it.
struct AssetSearch {
    // What the game reads, in order; empty when no folder held the data.
    std::vector<std::filesystem::path> roots;
    // Every folder looked at, in order, for the message when none held the data.
    std::vector<std::filesystem::path> searched;

    // "the game's data is read from ..." or "the game's data was not found; looked in ...".
    std::string Describe() const;
};

// $TAPDASH_ASSETS (folders separated by colons) when it is set: the player's own choice, taken
// as it is when one of its folders holds the scenes. Otherwise the installed data beside the
// program (share/games/tapdash next to its bin or games folder), then, for a program run from
// its build tree, the source tree's assets and the ones the build made.
AssetSearch FindAssets();

// Makes the engine, registers the game's behaviours and opens scene 0. Without asset roots in
// `options` it finds them as FindAssets() says. Null (after one clear message naming the
// folders) when the game's data cannot be read.
std::unique_ptr<engine::Engine> StartGame(engine::EngineOptions options);

// StartGame for a program whose data is always where `options` says (the page's package), so
// that it carries nothing of the search: no folder of the machine that built it.
std::unique_ptr<engine::Engine> OpenGame(engine::EngineOptions options);

// Makes the progress durable at the end of a play. False, after a last line saying that the
// progress of this play was not saved and why, when the store's saves were failing.
bool SaveAtTheEnd(engine::PreferenceStore& store);

// The runner's speed in metres a second, for the front end's sense of speed: 0 while it is
// switched off (a panel lies over the main screen) or not made yet.
float RunnerSpeed();

}  // namespace app
