/*
 * Makes pictures move with the distance travelled: some scroll in bands, some get turning wheels.
 * Advance adds speed times time to one running distance, and ApplyTo derives shifts and angles
 * from that distance alone, so no picture keeps a position of its own. ApplyTo works on a list
 * already collected: it reads the templates' "motion" descriptions once, binds them to scene
 * objects by path and changes the matching items in place.
 */
#include "frontend/SpeedView.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "frontend/ObjectPath.h"

namespace frontend {
namespace {

// A picture's band with nothing below it reaches the picture's bottom.
constexpr float kToTheBottom = FLT_MAX;

// A failure clears ok and a success leaves it alone, so a run of calls can share one flag and an
// early bad value still shows at the end.
float Number(const nlohmann::json& value, bool& ok) {
    if (!value.is_number()) {
        ok = false;
        return 0;
    }
    return value.get<float>();
}

}  // namespace

SpeedView::SpeedView(PictureCache& pictures, SpeedSource speed)
    : m_pictures(pictures), m_speed(std::move(speed)) {}

// A "motion" description read into `read`, its bands sorted from the top; false when it says
// nothing usable.
bool SpeedView::ReadMotion(const nlohmann::json& motion, Motion& read) {
    bool ok = motion.is_object();
    if (!ok) return false;
    if (motion.contains("scroll"))
        read.bands.push_back(Band{0.0f, kToTheBottom, Number(motion["scroll"], ok)});
    if (motion.contains("bands")) {
        ok = ok && motion["bands"].is_array();
        for (const nlohmann::json& band : ok ? motion["bands"] : nlohmann::json::array()) {
            ok = ok && band.is_object();
            if (!ok) break;
            read.bands.push_back(Band{Number(band.value("from", nlohmann::json()), ok),
                                      Number(band.value("to", nlohmann::json()), ok),
                                      Number(band.value("scroll", nlohmann::json()), ok)});
        }
    }
    if (motion.contains("wheels")) {
        const nlohmann::json& described = motion["wheels"];
        ok = ok && described.is_object() && described.contains("at") && described["at"].is_array();
        if (ok) read.wheelRadius = Number(described.value("radius", nlohmann::json()), ok);
        // AddWheels divides by the radius, so zero or less makes the whole description unusable.
        ok = ok && read.wheelRadius > 0;
        for (const nlohmann::json& wheel : ok ? described["at"] : nlohmann::json::array()) {
            ok = ok && wheel.is_array() && wheel.size() == 2;
            if (!ok) break;
            read.wheels.emplace_back(Number(wheel[0], ok), Number(wheel[1], ok));
        }
    }
    std::sort(read.bands.begin(), read.bands.end(),
              [](const Band& a, const Band& b) { return a.from < b.from; });
    return ok;
}

// Steps of zero or less are dropped, so the distance does not shrink here; an unset speed source
// counts as standing still.
void SpeedView::Advance(float gameSeconds) {
    const float speed = m_speed ? m_speed() : 0;
    if (speed > 0 && gameSeconds > 0) m_distance += static_cast<double>(speed) * gameSeconds;
}

// Every template's images marked with "motion", by their path from the template's root.
void SpeedView::ReadTemplates() {
    m_read = true;
    for (const auto& asset : engine::Resources::LoadAll<engine::ObjectTemplate>("Prefabs")) {
        if (!asset) continue;
        // A std::function because the lambda calls itself. Paths grow by each child's name, as in
        // Root/Body/Part, and ApplyTo hands them to FindByPath.
        std::function<void(const nlohmann::json&, const std::string&)> walk =
            [&](const nlohmann::json& node, const std::string& path) {
                for (const nlohmann::json& component :
                     node.value("components", nlohmann::json::array())) {
                    if (!component.is_object() || component.value("type", "") != "Image" ||
                        !component.contains("motion"))
                        continue;
                    Motion motion;
                    motion.path = path;
                    if (!ReadMotion(component["motion"], motion)) {
                        engine::Log::Problem(asset->File() + ": \"motion\" of " + path +
                                             " cannot be read; it stays in place");
                        continue;
                    }
                    m_motions.push_back(std::move(motion));
                }
                for (const nlohmann::json& child :
                     node.value("children", nlohmann::json::array())) {
                    if (!child.is_object()) continue;
                    const std::string name = child.value("name", "");
                    walk(child, path + "/" + name);
                }
            };
        if (asset->Root().is_object()) walk(asset->Root(), asset->Root().value("name", ""));
    }
}

const SpeedView::Motion* SpeedView::MotionOf(const engine::GameObject* object) const {
    for (const Motion& motion : m_motions) {
        if (motion.object && motion.object.Get() == object) return &motion;
    }
    return nullptr;
}

void SpeedView::ApplyTo(DrawList& list, const engine::World& world) {
    // Until the runner has run nothing has moved, and the templates are read only then: not
    // while the first frames are being made as fast as they can be.
    if (m_distance <= 0) return;
    if (!m_read) ReadTemplates();
    if (m_motions.empty()) return;
    for (Motion& motion : m_motions) {
        // A description whose object was not found is looked for again at the next call; one
        // already bound costs no search.
        if (motion.object) continue;
        if (engine::GameObject* found = FindByPath(world, motion.path))
            motion.object = found->SelfRef();
    }
    // AddWheels inserts into this same vector, so its elements may move: reach them by index, not
    // by a reference kept across that call.
    std::vector<DrawItem>& items = list.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != DrawItem::Kind::Picture || !items[i].picture) continue;
        const Motion* motion = MotionOf(items[i].source);
        if (!motion) continue;
        Move(items[i], *motion);
        if (!motion->wheels.empty()) {
            AddWheels(list, i, *motion);
            i += motion->wheels.size();
        }
    }
}

void SpeedView::Move(DrawItem& item, const Motion& motion) {
    if (motion.bands.empty() || item.rect.w <= 0) return;
    const SizeAnswer natural = m_pictures.NaturalSize(*item.picture);
    if (natural.state != Readiness::Ready || natural.height <= 0) return;
    // Travel measured in widths of the drawn picture: 1500 pixels over a 600 wide rect is 2.5.
    const double gone = m_distance * kPixelsPerMetre / item.rect.w;
    item.bandCount = 0;
    for (const Band& band : motion.bands) {
        // Bands are sorted from the top, so when there are more than fit, the lowest are dropped.
        if (item.bandCount == DrawItem::kMaxBands) break;
        const double shift = gone * band.scroll;
        PictureBand& moved = item.bands[static_cast<std::size_t>(item.bandCount++)];
        // Bands are given in the picture's own pixels: 100 in a 400 high picture becomes 0.25. The
        // min below cuts kToTheBottom down to 1.
        moved.top = band.from / static_cast<float>(natural.height);
        moved.bottom = std::min(1.0f, band.to / static_cast<float>(natural.height));
        // Whole widths are dropped: 2.5 widths at scroll 0.5 is 1.25, a shift of 0.25, and at
        // scroll -0.5 the shift is 0.75. Subtracting before narrowing to float keeps precision
        // over long distances.
        moved.shift = static_cast<float>(shift - std::floor(shift));
    }
}

// The answer is kept by the car's path, null included, so a car without a wheel picture is looked
// up once.
const engine::Sprite* SpeedView::WheelOf(const engine::Sprite& car) {
    auto found = m_wheels.find(car.Path());
    if (found == m_wheels.end()) {
        found =
            m_wheels
                .emplace(car.Path(), engine::Resources::Load<engine::Sprite>(WheelPath(car.Path())))
                .first;
    }
    return found->second.get();
}

void SpeedView::AddWheels(DrawList& list, std::size_t after, const Motion& motion) {
    // A copy, because the inserts below can move the vector's storage and leave a reference
    // dangling.
    const DrawItem car = list.Items()[after];
    const engine::Sprite* wheel = WheelOf(*car.picture);
    if (!wheel) return;
    const SizeAnswer carSize = m_pictures.NaturalSize(*car.picture);
    const SizeAnswer wheelSize = m_pictures.NaturalSize(*wheel);
    if (carSize.state != Readiness::Ready || wheelSize.state != Readiness::Ready) return;
    const engine::Rect placed = car.Placed(carSize.width, carSize.height);
    const float scaleX = placed.w / static_cast<float>(carSize.width);
    const float scaleY = placed.h / static_cast<float>(carSize.height);
    const float width = static_cast<float>(wheelSize.width) * scaleX;
    const float height = static_cast<float>(wheelSize.height) * scaleY;
    // Rolling without slipping: the tyre goes round as far as the road goes by.
    const double radians = m_distance * kPixelsPerMetre / (motion.wheelRadius * scaleX);
    // A radius of 20 at scale 0.5 is 10 on screen, so 31.4 pixels of travel make 3.14 radians,
    // about 180 degrees. fmod drops the full turns.
    const double degrees = std::fmod(radians * 180 / std::numbers::pi, 360);
    std::vector<DrawItem>& items = list.Items();
    std::size_t at = after + 1;
    for (const auto& [x, y] : motion.wheels) {
        DrawItem turning = car;
        turning.picture = wheel;
        turning.keepProportions = false;
        turning.bandCount = 0;
        // x and y give the wheel's centre in the car picture's pixels: x 100 at scale 0.5, with
        // the car at 40 and a 30 wide wheel, gives 40 + 50 - 15 = 75.
        turning.rect = engine::Rect{placed.x + x * scaleX - width / 2,
                                    placed.y + y * scaleY - height / 2, width, height};
        turning.degrees = degrees;
        // Inserted straight after the car in the order described, so the wheels lie over it and
        // under whatever follows.
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(at++), turning);
    }
}

}  // namespace frontend
