// The small engine components that animate or play by themselves.
#include <cmath>

#include "engine/Animator.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/SimpleAnimation.h"
#include "engine/SpriteRenderer.h"

namespace engine {

// A null frame leaves the picture as it is. An object with both an Image and a SpriteRenderer gets
// the frame in both.
void ShowFrame(GameObject& object, const std::shared_ptr<Sprite>& frame) {
    if (!frame) return;
    if (auto* image = object.GetComponent<Image>()) image->sprite = frame;
    if (auto* renderer = object.GetComponent<SpriteRenderer>()) renderer->sprite = frame;
}

Rect RectTransform::CanvasRect() const {
    Rect result = rect;
    // Adds up the offsets of all ancestors that have a RectTransform and passes over those without
    // one. A rect at x 10 under parents at 100 and 5 ends at 115; width and height stay its own.
    for (GameObject* up = gameObject().Parent(); up; up = up->Parent()) {
        if (auto* parentRect = up->GetComponent<RectTransform>()) {
            result.x += parentRect->rect.x;
            result.y += parentRect->rect.y;
        }
    }
    return result;
}

void Animator::SetInteger(const std::string& name, int value) {
    m_parameters[name] = value;
    ChooseState();
}

int Animator::GetInteger(const std::string& name) const {
    auto it = m_parameters.find(name);
    return it == m_parameters.end() ? 0 : it->second;
}

void Animator::AddState(State state) {
    // Parameters a state asks about start at 0, and try_emplace keeps a value that was set
    // earlier.
    for (const auto& [parameter, value] : state.when) m_parameters.try_emplace(parameter, 0);
    m_states.push_back(std::move(state));
    ChooseState();
}

const Animator::State* Animator::CurrentState() const {
    return m_current >= 0 ? &m_states[static_cast<std::size_t>(m_current)] : nullptr;
}

std::string Animator::CurrentStateName() const {
    const State* state = CurrentState();
    return state ? state->name : std::string();
}

// The first state whose conditions all hold wins, so the order of AddState calls is the priority.
// A state without conditions matches at once and hides those added after it; with no match the
// index is -1.
void Animator::ChooseState() {
    int chosen = -1;
    for (std::size_t i = 0; i < m_states.size() && chosen < 0; ++i) {
        bool matches = true;
        for (const auto& [parameter, value] : m_states[i].when) {
            matches = matches && GetInteger(parameter) == value;
        }
        if (matches) chosen = static_cast<int>(i);
    }
    // Staying in the same state keeps its time, so setting a parameter to the same value again
    // does not restart the animation.
    if (chosen == m_current) return;
    m_current = chosen;
    m_stateTime = 0;
    // A state without frames leaves the previous state's picture showing.
    if (const State* state = CurrentState(); state && !state->sequence.frames.empty()) {
        ShowFrame(gameObject(), state->sequence.frames.front());
    }
}

void Animator::Advance(float deltaTime, float) {
    const State* state = CurrentState();
    if (!state || state->sequence.frames.empty()) return;
    std::size_t before = state->sequence.FrameAt(m_stateTime);
    m_stateTime += deltaTime;
    std::size_t after = state->sequence.FrameAt(m_stateTime);
    if (after != before) ShowFrame(gameObject(), state->sequence.frames[after]);
}

// Calling this while already playing starts again from the first frame.
void SimpleAnimation::Play() {
    m_playing = true;
    m_time = 0;
    if (!sequence.frames.empty()) ShowFrame(gameObject(), sequence.frames.front());
}

void SimpleAnimation::Stop() {
    m_playing = false;
    // Stop goes back to the first frame instead of freezing on the one reached.
    m_time = 0;
    if (!sequence.frames.empty()) ShowFrame(gameObject(), sequence.frames.front());
}

void SimpleAnimation::Advance(float deltaTime, float) {
    if (!m_playing || sequence.frames.empty()) return;
    std::size_t before = sequence.FrameAt(m_time);
    m_time += deltaTime;
    std::size_t after = sequence.FrameAt(m_time);
    if (after != before) ShowFrame(gameObject(), sequence.frames[after]);
    const float length = static_cast<float>(sequence.frames.size()) / sequence.framesPerSecond;
    // Eight frames at 4 per second last 2 seconds; once m_time gets there, a sequence that does
    // not loop stops counting as playing.
    if (!sequence.loop && m_time >= length) m_playing = false;
}

void AudioSource::Play() {
    if (!clip) return;
    m_playing = true;
    m_position = 0;
    // Counts each start, so a restart of the same clip can be told from one that simply plays on.
    ++m_playSerial;
}

void AudioSource::Stop() {
    m_playing = false;
    m_position = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
    if (!shot) return;
    // The slots are used in a ring: the count keeps growing and its remainder picks the slot, so a
    // new shot overwrites the oldest once all are used.
    m_recentShots[m_shotCount % kRecentShots] = Shot{std::move(shot), volumeScale};
    ++m_shotCount;
}

// Audio runs on real time: pausing game time does not stop the music.
void AudioSource::Advance(float, float unscaledDeltaTime) {
    if (!m_playing || !clip) return;
    m_position += unscaledDeltaTime;
    // Without a positive length there is no end to reach, so the source plays on until Stop; this
    // also keeps a zero divisor away from fmod below.
    if (clip->Length() <= 0) return;
    if (loop) {
        // One remainder, not a loop of subtractions: a long frame (a debugger stop, a
        // scripted `frame 1e9`) would otherwise spin, since a large float minus a short clip
        // is the same float. For an ordinary frame it is the one subtraction it always was.
        if (m_position >= clip->Length()) m_position = std::fmod(m_position, clip->Length());
    } else if (m_position >= clip->Length()) {
        m_playing = false;
    }
}

}  // namespace engine
