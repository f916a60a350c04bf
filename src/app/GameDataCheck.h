#pragma once

#include <string>
#include <vector>

#include "engine/Resources.h"

namespace app {

// What the game reads from its data folder, looked for before its first scene opens: its three
// scenes, the templates it builds from, every picture those name, the pictures and sounds the
// code loads by name. A folder that lacks part of it would otherwise give a window that stays
// empty, or a game that fails at its first sound; it is better said at once, in one line.
class GameDataCheck {
public:
    explicit GameDataCheck(const engine::Resources& resources) : m_resources(resources) {}

    // Each part that is missing (or cannot be read), as a player can look for it: "scene 1
    // (Scenes/Scene1.json)", "picture UI/Panel", "sound AudioClip/BG". Empty when all is there.
    std::vector<std::string> Missing();
    // The one line for those parts: the first few by name, then how many more.
    static std::string Describe(const std::vector<std::string>& missing);

private:
    void CheckScene(int index);
    void CheckTemplate(const std::string& path);
    void CheckDocument(const std::filesystem::path& file, const std::string& name);
    void Walk(const nlohmann::json& node);
    void CheckPicture(const std::string& path);
    void CheckSound(const std::string& path);

    const engine::Resources& m_resources;
    std::vector<std::string> m_missing;
    std::vector<std::string> m_templatesSeen;
    std::vector<std::string> m_picturesSeen;
};

}  // namespace app
