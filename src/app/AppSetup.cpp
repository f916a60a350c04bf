#include "app/AppSetup.h"

#include <cstdlib>

#include "core/GameComponents.h"
#include "engine/Log.h"

namespace app {

std::vector<std::filesystem::path> DefaultAssetRoots() {
    std::vector<std::filesystem::path> roots;
    if (const char* fromEnvironment = std::getenv("TAPDASH_ASSETS");
        fromEnvironment && *fromEnvironment) {
        std::string list = fromEnvironment;
        std::size_t start = 0;
        while (start <= list.size()) {
            const std::size_t colon = list.find(':', start);
            const std::string entry = list.substr(start, colon - start);
            if (!entry.empty()) roots.emplace_back(entry);
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
        return roots;
    }
    roots.emplace_back(TAPDASH_ASSET_DIR);
    roots.emplace_back(TAPDASH_GENERATED_ASSET_DIR);
    return roots;
}

std::unique_ptr<engine::Engine> StartGame(engine::EngineOptions options) {
    if (options.assetRoots.empty()) options.assetRoots = DefaultAssetRoots();
    auto engine = std::make_unique<engine::Engine>(std::move(options));
    RegisterGameComponents();
    if (!engine->Boot(0)) {
        engine::Log::Problem(
            "the game's first scene could not be opened; is the asset folder "
            "there? (set TAPDASH_ASSETS to its path)");
        return nullptr;
    }
    return engine;
}

}  // namespace app
