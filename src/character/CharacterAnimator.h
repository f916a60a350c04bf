#pragma once

#include "core/ScopedEvent.h"
#include "core/SpeedStep.h"
#include "engine/Animator.h"
#include "engine/Ref.h"

// Turns the speed step into the animator's integer parameter "Move". Subscribes to
// DYNAMIC_SPEEDSTEP when built, for as long as it lives (the player's lives for the whole run).
class CharacterAnimator {
public:
    // Fails with "CharacterAnimator() error!" when there is no animator.
    explicit CharacterAnimator(engine::Ref<engine::Animator> animator);
    void PlayState(SpeedStep state);

private:
    engine::Ref<engine::Animator> m_animator;
    // Declared after the animator: the bus lets go of us before the animator reference goes.
    ScopedConnection m_speedStepSubscription;
};
