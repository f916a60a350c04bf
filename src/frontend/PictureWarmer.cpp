#include "frontend/PictureWarmer.h"

#include "frontend/SceneCollector.h"

namespace frontend {
namespace {

// How often the scene is looked through again once everything is made: often enough that a
// picture put in place meanwhile (another car) is made soon, and that what is warmed stays
// kept; rarely enough to cost nothing.
constexpr std::int64_t kLookAgainFrames = 30;
// Finished pictures that become textures in one frame: each is copied to the graphics
// memory, which for a whole-screen background takes a millisecond or so.
constexpr int kTexturesPerFrame = 2;

}  // namespace

void PictureWarmer::AfterFrame(const engine::World& world, const Viewport& viewport) {
    ++m_frame;
    const bool refit = viewport != m_viewport;
    if (!refit && !m_unfinished && m_frame % kLookAgainFrames != 0) return;
    m_viewport = viewport;
    m_unfinished = false;

    DrawList prospects;
    SceneCollector::CollectProspectiveInto(world, prospects);
    int made = 0;
    for (const DrawItem& item : prospects.Items()) {
        PixelRect target;
        if (!m_painter.PictureTarget(item, viewport, target)) {
            m_unfinished = true;  // its proportions are not known yet
            continue;
        }
        if (target.Empty()) continue;
        if (made == kTexturesPerFrame) {
            m_unfinished = true;
            break;
        }
        const std::size_t before = m_pictures.TextureCount();
        if (m_pictures.Warm(*item.picture, target.w, target.h) == Readiness::Pending) {
            m_unfinished = true;
        }
        if (m_pictures.TextureCount() != before) ++made;
    }
}

}  // namespace frontend
