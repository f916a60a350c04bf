#include "services/CoinEffectMotion.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

void CoinEffectMotion::Update() {
    m_elapsed += engine::Time::DeltaTime();
    Show(m_elapsed);
}

void CoinEffectMotion::Restart() {
    m_elapsed = 0;
    Show(0);
}

void CoinEffectMotion::Show(float elapsed) {
    const float t = std::clamp(elapsed / kDuration, 0.0f, 1.0f);
    // Quick at first, slowing towards the top: the coin pops out, then hangs.
    const float offset = kRise * (1 - (1 - t) * (1 - t));
    gameObject().localPosition.y += offset - m_offset;
    m_offset = offset;
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>()) {
        // Fully visible for the first half, then fades away.
        const float alpha = t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 2.0f;
        renderer->color.a =
            static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    }
}
