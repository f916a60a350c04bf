/*
 * Queues what the page reports and gives it to the game in one batch. Pointer, key, focus,
 * visibility and resize calls each append one event to m_pending; PollEvents later moves them, in
 * order of arrival, into the caller's list.
 */
#include "platform/web/WebBackend.h"

#include <emscripten.h>

#include "platform/web/LocalStoragePreferenceStore.h"

namespace web {

using frontend::InputEvent;
using Kind = frontend::InputEvent::Kind;

WebBackend::WebBackend() : m_audio(WebAudio::Open()) {}

void WebBackend::Pointer(PointerPhase phase, PointerDevice device, int id, float x, float y) {
    // Device and id together identify a pointer: the mouse with id 1 is {0, 1} and a finger with
    // id 1 is {1, 1}, so neither can release the other.
    const frontend::PointerId pointer{static_cast<int>(device), id};
    switch (phase) {
        case PointerPhase::Down:
            m_pending.push_back(InputEvent::Pointer(Kind::PointerDown, pointer, x, y));
            return;
        case PointerPhase::Move:
            m_pending.push_back(InputEvent::Pointer(Kind::PointerMove, pointer, x, y));
            return;
        case PointerPhase::Up:
            m_pending.push_back(InputEvent::Pointer(Kind::PointerUp, pointer, x, y));
            return;
        case PointerPhase::Cancel: {
            // Let go far away from everything: the finger is released and nothing clicks.
            constexpr float kNowhere = -1e9f;
            m_pending.push_back(InputEvent::Pointer(Kind::PointerUp, pointer, kNowhere, kNowhere));
            return;
        }
    }
}

void WebBackend::Action(bool down, engine::InputAction action) {
    m_pending.push_back(InputEvent::Action(down ? Kind::ActionDown : Kind::ActionUp, action));
}

void WebBackend::FocusLost() {
    m_pending.push_back(InputEvent::Of(Kind::FocusLost));
}

void WebBackend::PageHidden(bool hidden) {
    m_pending.push_back(InputEvent::Of(hidden ? Kind::Background : Kind::Foreground));
}

void WebBackend::CanvasResized() {
    m_pending.push_back(InputEvent::Of(Kind::Exposed));
}

void WebBackend::PollEvents(std::vector<InputEvent>& events) {
    // Added behind whatever the list already holds; clearing the queue afterwards keeps an event
    // from being delivered twice.
    events.insert(events.end(), m_pending.begin(), m_pending.end());
    m_pending.clear();
    // Taking the flag also resets it, so several frames dropped between two polls ask for one
    // redraw.
    if (m_video.TakeFrameDropped()) events.push_back(InputEvent::Of(Kind::Exposed));
}

double WebBackend::Now() const {
    // The browser's clock counts milliseconds: 2500 becomes 2.5 seconds.
    return emscripten_get_now() / 1000.0;
}

std::shared_ptr<engine::PreferenceStore> WebBackend::OpenProgressStore(std::string&) {
    // localStorage that is refused or full costs a console line, never the game: the store
    // keeps the progress in memory then.
    return std::make_shared<LocalStoragePreferenceStore>();
}

}  // namespace web
