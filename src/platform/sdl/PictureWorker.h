#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/PictureLoader.h"

namespace sdl {

// Rasterises SVG pictures on threads of its own (up to three, leaving a core to the game), for
// screens the player has not reached yet and for a frame's new pictures side by side: a big
// background takes longer than a frame, and made here it costs the frames nothing. A picture
// asked for before its turn has come is made at once by whoever asks; one being made is
// waited for.
class PictureWorker {
public:
    PictureWorker();
    // Stops after the picture in hand; what is still queued is dropped.
    ~PictureWorker();
    PictureWorker(const PictureWorker&) = delete;
    PictureWorker& operator=(const PictureWorker&) = delete;

    // Queues `svg` (sized already) to be rasterised at width x height, known by `key`.
    void Queue(const std::string& key, std::string svg, int width, int height);
    // Queued, being made or made, and not taken yet.
    bool Has(const std::string& key) const;
    // The picture made for `key`, which the caller then owns (its surface is null when it
    // could not be made). Without waiting: none while it is queued or being made. Waiting:
    // one still queued is made here and now, one being made is waited for. None for a key
    // never queued (or taken already).
    std::optional<Raster> Take(const std::string& key, bool wait);

    std::size_t Rasterisations() const { return m_rasterisations; }

private:
    struct Job {
        std::string key, svg;
        int width = 0, height = 0;
    };

    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_queue;
    std::set<std::string> m_inHand;  // the keys being made
    std::map<std::string, Raster> m_done;
    bool m_stopping = false;
    std::atomic<std::size_t> m_rasterisations{0};
    std::vector<std::thread> m_threads;  // last: they start once everything above exists
};

}  // namespace sdl
