#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/World.h"
#include "frontend/DrawList.h"
#include "frontend/PictureCache.h"

namespace frontend {

// A sense of speed, in the view alone: the road and the scenery go by and the car's wheels
// turn in step with the runner's speed. What moves is marked on images in the UI template, as
// "motion" beside the image's picture:
//   "motion": {"scroll": 1}                          the whole picture goes by, at the road's
//                                                    pace times that (a seamless strip);
//   "motion": {"bands": [{"from": 700, "to": 906, "scroll": 0.6}, ...]}
//                                                    only those rows of the picture (in its own
//                                                    pixels) go by, each at its own pace;
//   "motion": {"wheels": {"at": [[110, 156], [300, 156]], "radius": 39}}
//                                                    wheels rolling on the road: their centres
//                                                    and their radius in the picture's own
//                                                    pixels; what turns is the picture named as
//                                                    the image's with "Wheel" after it
//                                                    ("Car/Car0Wheel": the rim), centred there.
// The view reads the templates once, adds up how far the runner has gone in game time (so it
// stands still while the game's clock does), and draws the marked pictures moved. The game
// knows nothing of it: no value of its state changes.
class SpeedView {
public:
    // The runner's speed now in metres a second; 0 while it stands or is not shown.
    using SpeedSource = std::function<float()>;

    // Logical pixels the road goes by for each metre the runner runs.
    static constexpr float kPixelsPerMetre = 12;

    SpeedView(PictureCache& pictures, SpeedSource speed);

    // Game time passes (scaled: nothing moves while the game's clock stands still).
    void Advance(float gameSeconds);
    // The marked pictures of `list` drawn where they have moved to, their wheels added.
    void ApplyTo(DrawList& list, const engine::World& world);

    // Metres gone so far.
    double Distance() const { return m_distance; }

    // The picture of the wheels drawn on an image showing `picture`.
    static std::string WheelPath(const std::string& picture) { return picture + "Wheel"; }

private:
    struct Band {
        float from = 0, to = 0, scroll = 0;  // the picture's own pixels; the road's pace times
    };
    struct Motion {
        std::string path;  // the image: "Root/child/..."
        std::vector<Band> bands;
        std::vector<std::pair<float, float>> wheels;
        float wheelRadius = 0;
        engine::Ref<engine::GameObject> object;
    };

    static bool ReadMotion(const nlohmann::json& motion, Motion& read);
    void ReadTemplates();
    const Motion* MotionOf(const engine::GameObject* object) const;
    void Move(DrawItem& item, const Motion& motion);
    void AddWheels(DrawList& list, std::size_t after, const Motion& motion);
    const engine::Sprite* WheelOf(const engine::Sprite& car);

    PictureCache& m_pictures;
    SpeedSource m_speed;
    double m_distance = 0;
    bool m_read = false;
    std::vector<Motion> m_motions;
    std::map<std::string, std::shared_ptr<engine::Sprite>> m_wheels;  // by the car's path
};

}  // namespace frontend
