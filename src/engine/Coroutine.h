#pragma once

// The standard coroutine header, or the experimental one where the standard library has only
// that (emscripten's libc++). The compiler then finds the coroutine machinery in
// std::experimental and calls that deprecated at every coroutine; the web build silences that
// one warning (cmake/Emscripten.cmake).
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
