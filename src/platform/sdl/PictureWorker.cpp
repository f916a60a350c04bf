#include "platform/sdl/PictureWorker.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

namespace sdl {

namespace {

// One core is the game's own; a first frame's pictures are seldom more than a big backdrop and
// a few small ones, which three threads make side by side.
unsigned ThreadCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 3u);
}

}  // namespace

PictureWorker::PictureWorker() {
    for (unsigned i = ThreadCount(); i > 0; --i)
        std::thread([state = m_state] {
            Run(state);
            // SDL keeps per-thread data (its error text) for a thread it did not make until told.
            SDL_TLSCleanup();
        }).detach();
}

PictureWorker::~PictureWorker() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
        m_state->queue.clear();
    }
    m_state->changed.notify_all();
}

PictureWorker::State::~State() {
    for (auto& [key, raster] : done) SDL_FreeSurface(raster.surface);
}

void PictureWorker::Queue(const std::string& key, std::string svg, int width, int height) {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->queue.push_back(Job{key, std::move(svg), width, height});
    }
    m_state->changed.notify_all();
}

bool PictureWorker::Has(const std::string& key) const {
    std::lock_guard lock(m_state->mutex);
    if (m_state->inHand.count(key) || m_state->done.count(key)) return true;
    return std::any_of(m_state->queue.begin(), m_state->queue.end(),
                       [&key](const Job& job) { return job.key == key; });
}

std::optional<Raster> PictureWorker::Take(const std::string& key, bool wait) {
    State& state = *m_state;
    std::unique_lock lock(state.mutex);
    if (wait) {
        auto queued = std::find_if(state.queue.begin(), state.queue.end(),
                                   [&key](const Job& job) { return job.key == key; });
        if (queued != state.queue.end()) {
            // Its turn may be far off: making it here is quicker than waiting for it.
            Job job = std::move(*queued);
            state.queue.erase(queued);
            lock.unlock();
            ++state.rasterisations;
            return PictureLoader::RasteriseSvg(job.svg, job.width, job.height);
        }
        state.changed.wait(lock, [&state, &key] { return !state.inHand.count(key); });
    }
    auto done = state.done.find(key);
    if (done == state.done.end()) return std::nullopt;
    const Raster raster = done->second;
    state.done.erase(done);
    return raster;
}

void PictureWorker::Run(const std::shared_ptr<State>& shared) {
    State& state = *shared;
    std::unique_lock lock(state.mutex);
    while (true) {
        state.changed.wait(lock, [&state] { return state.stopping || !state.queue.empty(); });
        if (state.stopping) return;
        Job job = std::move(state.queue.front());
        state.queue.pop_front();
        state.inHand.insert(job.key);
        lock.unlock();
        const Raster raster = PictureLoader::RasteriseSvg(job.svg, job.width, job.height);
        ++state.rasterisations;
        lock.lock();
        state.inHand.erase(job.key);
        Raster& kept = state.done[job.key];
        if (kept.surface) SDL_FreeSurface(kept.surface);
        kept = raster;
        state.changed.notify_all();
    }
}

}  // namespace sdl
