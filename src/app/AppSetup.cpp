#include "app/AppSetup.h"

#include <algorithm>
#include <cstdlib>

#include "app/GameDataCheck.h"
#include "character/Character.h"
#include "character/CharacterManager.h"
#include "core/GameManager.h"
#include "engine/Log.h"
#include "game/GameComposition.h"

namespace app {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> SplitFolderList(const std::string& list) {
    std::vector<fs::path> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t colon = list.find(':', start);
        const std::string entry = list.substr(start, colon - start);
        if (!entry.empty()) folders.emplace_back(entry);
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return folders;
}

// The running program's own file, whichever name or folder it was started by. A WebAssembly
// driver runs inside node, whose file says nothing about where the game is.
std::optional<fs::path> OwnExecutable() {
#ifdef __EMSCRIPTEN__
    return std::nullopt;
#else
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return std::nullopt;
    return self;
#endif
}

// A folder holds the game's data when its scenes are there; the pictures and sounds are looked
// up from the scenes.
bool HoldsGameData(const fs::path& folder) {
    std::error_code error;
    return fs::is_directory(folder / "Scenes", error);
}

bool IsInside(const fs::path& file, const fs::path& folder) {
    std::error_code error;
    const fs::path canonicalFolder = fs::weakly_canonical(folder, error);
    if (error) return false;
    const fs::path relative = file.lexically_relative(canonicalFolder);
    return !relative.empty() && *relative.begin() != "..";
}

std::string FolderList(const std::vector<fs::path>& folders) {
    std::string list;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) list += i + 1 == folders.size() ? " and " : ", ";
        list += folders[i].string();
    }
    return list.empty() ? "no folder" : list;
}

}  // namespace

AssetSearch FindAssets() {
    AssetSearch search;
    if (const char* fromEnvironment = std::getenv("TAPDASH_ASSETS");
        fromEnvironment && *fromEnvironment) {
        // Taken as it is (a folder of a few replaced pictures may come before the game's own
        // data), as long as one of its folders holds the scenes.
        search.searched = SplitFolderList(fromEnvironment);
        if (std::any_of(search.searched.begin(), search.searched.end(), HoldsGameData)) {
            search.roots = search.searched;
        }
        return search;
    }
    const std::optional<fs::path> self = OwnExecutable();
    if (self) {
        const fs::path installed =
            (self->parent_path() / TAPDASH_DATA_FROM_BIN_DIR).lexically_normal();
        search.searched.push_back(installed);
        if (HoldsGameData(installed)) {
            search.roots = {installed};
            return search;
        }
    }
    // A program in the build tree reads the data from where it is made, so a change to a scene
    // or a picture shows at the next start without installing.
    if (!self || IsInside(*self, TAPDASH_BUILD_DIR)) {
        search.searched.emplace_back(TAPDASH_ASSET_DIR);
        if (HoldsGameData(TAPDASH_ASSET_DIR)) {
            search.roots = {TAPDASH_ASSET_DIR, TAPDASH_GENERATED_ASSET_DIR};
        }
    }
    return search;
}

std::string AssetSearch::Describe() const {
    if (!roots.empty()) return "the game's data is read from " + FolderList(roots);
    return "the game's data was not found; looked in " + FolderList(searched);
}

std::unique_ptr<engine::Engine> StartGame(engine::EngineOptions options) {
    if (options.assetRoots.empty()) {
        const AssetSearch search = FindAssets();
        if (search.roots.empty()) {
            engine::Log::Problem(search.Describe() +
                                 ". Install the game again, or set TAPDASH_ASSETS to the folder "
                                 "that holds its Scenes and Resources.");
            return nullptr;
        }
        options.assetRoots = search.roots;
    }
    return OpenGame(std::move(options));
}

std::unique_ptr<engine::Engine> OpenGame(engine::EngineOptions options) {
    const std::vector<fs::path> roots = options.assetRoots;
    auto engine = std::make_unique<engine::Engine>(std::move(options));
#ifndef __EMSCRIPTEN__
    // The page's data is one package made with the game: it is whole or not there at all.
    const std::vector<std::string> missing = GameDataCheck(engine->GetResources()).Missing();
    if (!missing.empty()) {
        engine::Log::Problem("the game's data in " + FolderList(roots) +
                             " is incomplete: " + GameDataCheck::Describe(missing) +
                             (missing.size() == 1 ? " is" : " are") +
                             " missing. Install the game again, or set TAPDASH_ASSETS to the "
                             "folder that holds all of its Scenes and Resources.");
        return nullptr;
    }
#endif
    GameComposition::Compose();
    if (!engine->Boot(0)) {
        engine::Log::Problem("the game's first scene could not be opened from " +
                             FolderList(roots) +
                             "; set TAPDASH_ASSETS to the folder that holds its Scenes and "
                             "Resources.");
        return nullptr;
    }
    return engine;
}

bool SaveAtTheEnd(engine::PreferenceStore& store) {
    store.Flush();
    const engine::SaveStatus status = store.Status();
    if (!status.failing) return true;
    engine::Log::Problem("the progress of this play was not saved (" + status.reason + ")");
    return false;
}

float RunnerSpeed() {
    GameManager* game = GameManager::Existing();
    if (!game || !game->m_characterMgr || !game->m_characterMgr->CharacterPlayer) return 0;
    const Character& runner = *game->m_characterMgr->CharacterPlayer;
    if (!runner.IsAlive() || !runner.CharacterData) return 0;
    return runner.CharacterData->Speed_Dynamic();
}

}  // namespace app
