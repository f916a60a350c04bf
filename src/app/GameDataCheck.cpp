#include "app/GameDataCheck.h"

#include <algorithm>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/FileBytes.h"
#include "frontend/SpeedView.h"
#include "ui/PathConst.h"
#include "ui/panels/PausePanel.h"

namespace app {
namespace {

// The start screen's, the main screen's and the loading screen's.
constexpr int kScenes = 3;

// Where a document names a picture: an image's or a sprite's own, a slider's two, and the
// frames of an animation.
constexpr const char* kPictureKeys[] = {"sprite", "background", "fill"};
constexpr const char* kFrameKeys[] = {"frames"};

// The cars' own pictures ("Car/Car1"), not their wheels'.
bool IsCarPicture(const std::string& path) {
    return path.starts_with("Car/") && !path.ends_with(frontend::SpeedView::WheelPath(""));
}

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

std::vector<std::string> GameDataCheck::Missing() {
    m_missing.clear();
    for (int scene = 0; scene < kScenes; ++scene) CheckScene(scene);
    for (const char* path : {PathConst::PATH_UICANVAS_PREFAB, PathConst::PATH_CHARACTERPLAYER,
                             PathConst::PATH_TEXTCOIN_EFFECT}) {
        CheckTemplate(path);
    }
    for (const char* path : PausePanel::kSwitchPictures) CheckPicture(path);
    for (const char* path : {PathConst::PATH_AUDIO_COIN, PathConst::PATH_AUDIO_CAR1,
                             PathConst::PATH_AUDIO_BREATHING, PathConst::PATH_AUDIO_BG}) {
        CheckSound(path);
    }
    return m_missing;
}

std::string GameDataCheck::Describe(const std::vector<std::string>& missing) {
    constexpr std::size_t kNamed = 3;
    std::string named;
    const std::size_t shown = std::min(missing.size(), kNamed);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) named += i + 1 == shown && missing.size() <= kNamed ? " and " : ", ";
        named += missing[i];
    }
    if (missing.size() > kNamed) {
        named += " and " + std::to_string(missing.size() - kNamed) + " more";
    }
    return named;
}

void GameDataCheck::CheckScene(int index) {
    const std::string name =
        "scene " + std::to_string(index) + " (Scenes/Scene" + std::to_string(index) + ".json)";
    if (const auto file = m_resources.SceneFile(index)) return CheckDocument(*file, name);
    m_missing.push_back(name);
}

void GameDataCheck::CheckTemplate(const std::string& path) {
    if (Contains(m_templatesSeen, path)) return;
    m_templatesSeen.push_back(path);
    const std::string name = "template " + path;
    if (const auto file = m_resources.FindFile(engine::AssetKind::Template, path)) {
        return CheckDocument(*file, name);
    }
    m_missing.push_back(name);
}

void GameDataCheck::CheckDocument(const std::filesystem::path& file, const std::string& name) {
    // Read whole and then parsed: a stream is parsed a character at a time through its buffer.
    const std::optional<std::string> text = engine::FileBytes::Read(file);
    const nlohmann::json document = text ? nlohmann::json::parse(*text, nullptr, false)
                                         : nlohmann::json(nlohmann::json::value_t::discarded);
    if (document.is_discarded()) return m_missing.push_back(name + ", which cannot be read");
    Walk(document);
}

void GameDataCheck::Walk(const nlohmann::json& node) {
    if (node.is_array()) {
        for (const nlohmann::json& item : node) Walk(item);
        return;
    }
    if (!node.is_object()) return;
    for (const auto& [key, value] : node.items()) {
        const bool picture = std::find(std::begin(kPictureKeys), std::end(kPictureKeys), key) !=
                             std::end(kPictureKeys);
        const bool frames =
            std::find(std::begin(kFrameKeys), std::end(kFrameKeys), key) != std::end(kFrameKeys);
        if (picture && value.is_string()) {
            CheckPicture(value.get<std::string>());
        } else if (frames && value.is_array()) {
            for (const nlohmann::json& frame : value) {
                if (frame.is_string()) CheckPicture(frame.get<std::string>());
            }
        } else if (key == "template" && value.is_string()) {
            CheckTemplate(value.get<std::string>());
        } else {
            Walk(value);
        }
    }
}

void GameDataCheck::CheckPicture(const std::string& path) {
    if (Contains(m_picturesSeen, path)) return;
    m_picturesSeen.push_back(path);
    if (!m_resources.FindFile(engine::AssetKind::Sprite, path)) {
        m_missing.push_back("picture " + path);
    }
    // Any car may be put on the main screen's rolling image, which draws its wheels with a
    // picture of their own.
    if (IsCarPicture(path)) CheckPicture(frontend::SpeedView::WheelPath(path));
}

void GameDataCheck::CheckSound(const std::string& path) {
    if (!m_resources.FindFile(engine::AssetKind::AudioClip, path)) {
        m_missing.push_back("sound " + path);
    }
}

}  // namespace app
