#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/PreferenceStore.h"
#include "frontend/Backend.h"
#include "platform/null/NullAudio.h"
#include "platform/null/NullVideo.h"

namespace null {

// The headless backend: a device that tests drive by hand. Its events are the ones pushed
// to it, its clock moves only when told (or when the front end sleeps), its progress store
// is in memory, and its video and audio record what they were asked.
class NullBackend final : public frontend::Backend {
public:
    explicit NullBackend(bool withSound = true) : m_withSound(withSound) {}

    NullVideo& Recorded() { return m_video; }
    NullAudio& Sound() { return m_audio; }
    void Push(const frontend::InputEvent& event) { m_pending.push_back(event); }
    // An event the device has once its clock reaches `at`: it ends a wait for events then.
    void PushAt(double at, const frontend::InputEvent& event) { m_later.push_back({at, event}); }
    void Tick(double seconds) { m_now += seconds; }
    // Every sleep the front end asked for.
    const std::vector<double>& Sleeps() const { return m_sleeps; }
    // Every wait for an event the front end asked for, as long as it asked.
    const std::vector<double>& Waits() const { return m_waits; }

    frontend::VideoSystem& Video() override { return m_video; }
    frontend::AudioSystem* Audio() override { return m_withSound ? &m_audio : nullptr; }
    void PollEvents(std::vector<frontend::InputEvent>& events) override;
    double Now() const override { return m_now; }
    void Sleep(double seconds) override;
    void WaitForEvent(double seconds) override;
    bool EventsWaiting() const override;
    std::shared_ptr<engine::PreferenceStore> OpenProgressStore(std::string&) override {
        return m_store;
    }

private:
    bool m_withSound;
    NullVideo m_video;
    NullAudio m_audio;
    std::vector<frontend::InputEvent> m_pending;
    double m_now = 0;
    std::vector<double> m_sleeps;
    std::vector<double> m_waits;
    std::vector<std::pair<double, frontend::InputEvent>> m_later;
    std::shared_ptr<engine::PreferenceStore> m_store =
        std::make_shared<engine::MemoryPreferenceStore>();
};

}  // namespace null
