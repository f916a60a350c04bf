#include "character/RunObject.h"

#include <algorithm>

#include "character/Character.h"
#include "core/EventManager.h"
#include "engine/Time.h"

RunObject::RunObject(::Character* character, int level, float time, float distance)
    : CurChallegeLevel(level), Character(character) {
    SetCurChallegeTimer(time);
    SetCurChallegeDistance(distance);
    SetCurRunResult(RunResult::NONE);

    // The handler must not reach a run that is gone: the give-up can arrive while another
    // run's result is being settled, and the settling lets go of runs.
    m_aliveToken = std::make_shared<RunObject*>(this);
    std::weak_ptr<RunObject*> token = m_aliveToken;
    m_abandonSubscription =
        ScopedEvent<>(EventKey<>(EventType::RUN_ABANDON), MyAction<>::From([token] {
                          if (const auto alive = token.lock()) (*alive)->HandleAbandon();
                      }));
}

void RunObject::Update() {
    const auto self = KeepAlive();
    if (!IsRunning) return;
    SetCurChallegeTimer(m_CurChallegeTimer - engine::Time::DeltaTime());
    // Time is judged before distance: a frame on which both run out is lost.
    if (m_CurChallegeTimer <= 0) {
        Fail();
        return;
    }
    Run();
}

void RunObject::Run() {
    const auto self = KeepAlive();
    const float speed =
        Character && Character->CharacterData ? Character->CharacterData->Speed_Dynamic() : 0.0f;
    SetCurChallegeDistance(m_CurChallegeDistance - speed * engine::Time::DeltaTime());
    if (m_CurChallegeDistance <= 0) Success();
}

void RunObject::HandleAbandon() {
    const auto self = KeepAlive();
    SetCurRunResult(RunResult::FAILURE);
    IsRunning = false;
}

void RunObject::Fail() {
    HandleAbandon();
}

void RunObject::Success() {
    const auto self = KeepAlive();
    SetCurRunResult(RunResult::SUCCESS);
    IsRunning = false;
}

void RunObject::SetCurChallegeTimer(float value) {
    const auto self = KeepAlive();
    m_CurChallegeTimer = std::max(value, 0.0f);
    EventManager::Instance()->CallEvent<float>(EventType::RUN_TIMECOUNT, m_CurChallegeTimer);
}

void RunObject::SetCurChallegeDistance(float value) {
    const auto self = KeepAlive();
    m_CurChallegeDistance = std::max(value, 0.0f);
    EventManager::Instance()->CallEvent<float>(EventType::RUN_DISTANCE, m_CurChallegeDistance);
}

void RunObject::SetCurRunResult(RunResult value) {
    const auto self = KeepAlive();
    m_curRunResult = value;
    EventManager::Instance()->CallEvent<RunResult>(EventType::RUN_RESULT, m_curRunResult);
}
