#include "platform/sdl/PictureWorker.h"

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
    for (unsigned i = ThreadCount(); i > 0; --i) m_threads.emplace_back([this] { Run(); });
}

PictureWorker::~PictureWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads) thread.join();
    for (auto& [key, raster] : m_done) SDL_FreeSurface(raster.surface);
}

void PictureWorker::Queue(const std::string& key, std::string svg, int width, int height) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(Job{key, std::move(svg), width, height});
    }
    m_changed.notify_all();
}

bool PictureWorker::Has(const std::string& key) const {
    std::lock_guard lock(m_mutex);
    if (m_inHand.count(key) || m_done.count(key)) return true;
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [&key](const Job& job) { return job.key == key; });
}

std::optional<Raster> PictureWorker::Take(const std::string& key, bool wait) {
    std::unique_lock lock(m_mutex);
    if (wait) {
        auto queued = std::find_if(m_queue.begin(), m_queue.end(),
                                   [&key](const Job& job) { return job.key == key; });
        if (queued != m_queue.end()) {
            // Its turn may be far off: making it here is quicker than waiting for it.
            Job job = std::move(*queued);
            m_queue.erase(queued);
            lock.unlock();
            ++m_rasterisations;
            return PictureLoader::RasteriseSvg(job.svg, job.width, job.height);
        }
        m_changed.wait(lock, [this, &key] { return !m_inHand.count(key); });
    }
    auto done = m_done.find(key);
    if (done == m_done.end()) return std::nullopt;
    const Raster raster = done->second;
    m_done.erase(done);
    return raster;
}

void PictureWorker::Run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        Job job = std::move(m_queue.front());
        m_queue.pop_front();
        m_inHand.insert(job.key);
        lock.unlock();
        const Raster raster = PictureLoader::RasteriseSvg(job.svg, job.width, job.height);
        ++m_rasterisations;
        lock.lock();
        m_inHand.erase(job.key);
        Raster& kept = m_done[job.key];
        if (kept.surface) SDL_FreeSurface(kept.surface);
        kept = raster;
        m_changed.notify_all();
    }
}

}  // namespace sdl
