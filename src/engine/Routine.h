#pragma once

#include <exception>
#include <stdexcept>
#include <utility>
#include "engine/Coroutine.h"

namespace engine {

// A resumable routine: a coroutine that its host resumes once per frame. `co_yield
// NextFrame{}` waits for the next frame; `co_return` ends it. An exception inside the routine
// ends it and is rethrown to whoever resumed it.
struct NextFrame {};

class Routine {
public:
    struct promise_type {
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Creating a routine does nothing but store its arguments: the host's first
        // resumption runs its first step.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(NextFrame) noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine() { Destroy(); }

    // Runs the routine up to its next yield or its end. Returns true while it has more steps.
    bool Resume() {
        if (Done()) return false;
        m_handle.resume();
        if (m_handle.promise().error) {
            std::exception_ptr error = std::exchange(m_handle.promise().error, nullptr);
            Destroy();
            std::rethrow_exception(error);
        }
        return !m_handle.done();
    }
    bool Done() const { return !m_handle || m_handle.done(); }

    // A routine cannot be rewound.
    [[noreturn]] void Reset() { throw std::logic_error("not supported: a routine cannot restart"); }
    void Dispose() {}

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}
    void Destroy() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }

    std::coroutine_handle<promise_type> m_handle;
};

}  // namespace engine
