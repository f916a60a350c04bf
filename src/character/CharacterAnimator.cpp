#include "character/CharacterAnimator.h"

#include "core/GameError.h"

CharacterAnimator::CharacterAnimator(engine::Ref<engine::Animator> animator)
    : m_animator(std::move(animator)) {
    if (!m_animator) throw GameError("CharacterAnimator() error!");
    m_speedStepSubscription =
        ScopedEvent<SpeedStep>(EventKey<SpeedStep>(EventType::DYNAMIC_SPEEDSTEP),
                               MyAction<SpeedStep>::Bind<&CharacterAnimator::PlayState>(this));
}

void CharacterAnimator::PlayState(SpeedStep state) {
    // The fire boost has no animation of its own: it shows the fastest run.
    int move = 0;
    switch (state) {
        case SpeedStep::IDLE: move = 0; break;
        case SpeedStep::SMART: move = 1; break;
        case SpeedStep::MID: move = 2; break;
        case SpeedStep::BIG:
        case SpeedStep::FIRE: move = 3; break;
        default: return;
    }
    // The character's object can be gone at the very end of the game while the bus still
    // carries a last step change.
    if (!m_animator) return;
    m_animator->SetInteger("Move", move);
}
