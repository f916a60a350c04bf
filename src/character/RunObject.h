#pragma once

#include <memory>

#include "core/RunResult.h"
#include "core/ScopedEvent.h"

class Character;

// One challenge in progress: the time and distance left count down each frame by the
// runner's speed. Owned by the character manager through a shared pointer: the result event
// is raised from inside the run's own step, and the manager lets go of the run while that
// event is being handled, so every method that raises keeps the run alive until it returns.
// A run listens to RUN_ABANDON for exactly as long as it exists.
class RunObject : public std::enable_shared_from_this<RunObject> {
public:
    RunObject(::Character* character, int level, float time, float distance);

    void Update();
    void Run();
    void HandleAbandon();
    void Fail();
    void Success();
    void StartRun() { IsRunning = true; }
    void StopRun() { IsRunning = false; }

    float CurChallegeTimer() const { return m_CurChallegeTimer; }
    void SetCurChallegeTimer(float value);  // at least 0; RUN_TIMECOUNT
    float CurChallegeDistance() const { return m_CurChallegeDistance; }
    void SetCurChallegeDistance(float value);  // at least 0; RUN_DISTANCE
    RunResult CurRunResult() const { return m_curRunResult; }
    void SetCurRunResult(RunResult value);  // RUN_RESULT

    int CurChallegeLevel = 0;
    bool IsRunning = false;
    ::Character* Character = nullptr;

private:
    // The run as long as the current call lasts; empty while it is being built, and for a
    // run that no shared pointer owns.
    std::shared_ptr<RunObject> KeepAlive() { return weak_from_this().lock(); }

    float m_CurChallegeTimer = 0;
    float m_CurChallegeDistance = 0;
    RunResult m_curRunResult = RunResult::NONE;
    // Goes with the run, so a give-up raise still walking a list that holds our handler
    // passes a gone run by. Declared before the subscription, which therefore goes first.
    std::shared_ptr<RunObject*> m_aliveToken;
    ScopedConnection m_abandonSubscription;
};
