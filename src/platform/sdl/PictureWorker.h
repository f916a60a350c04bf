#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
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
    // What is still queued is dropped; the pictures in hand are finished and let go by their
    // threads, which nobody waits for: the game's end is not held up by a picture it will
    // never show.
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

    std::size_t Rasterisations() const { return m_state->rasterisations; }

private:
    struct Job {
        std::string key, svg;
        int width = 0, height = 0;
    };
    // Shared with the threads, which may outlive the worker.
    struct State {
        ~State();
        mutable std::mutex mutex;
        std::condition_variable changed;
        std::deque<Job> queue;
        std::set<std::string> inHand;  // the keys being made
        std::map<std::string, Raster> done;
        bool stopping = false;
        std::atomic<std::size_t> rasterisations{0};
    };

    static void Run(const std::shared_ptr<State>& state);

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

}  // namespace sdl
