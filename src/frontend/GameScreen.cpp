/*
 * Adds the world's scene to the frame's list before the overlay, so the overlay's own entries
 * follow the scene's.
 */
#include "frontend/GameScreen.h"

#include "frontend/SceneCollector.h"

namespace frontend {

DrawList GameScreen::Collect() {
    DrawList list;
    SceneCollector::CollectInto(m_world, list);
    m_overlay.AddTo(list);
    return list;
}

bool GameScreen::CloseOwnTopmost() {
    if (!m_overlay.Shown()) return false;
    m_overlay.Close();
    return true;
}

}  // namespace frontend
