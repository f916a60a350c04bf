#include "engine/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
    bool enabled = true;
    Log::Sink sink;
    Log::Sink problemSink;
};

LogState& State() {
    static LogState state;
    return state;
}

void ToStderr(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

}  // namespace

void Log::Write(std::string_view line) {
    LogState& state = State();
    if (!state.enabled) return;
    if (state.sink) {
        state.sink(line);
    } else {
        ToStderr(line);
    }
}

void Log::Problem(std::string_view line) {
    LogState& state = State();
    if (state.problemSink) {
        state.problemSink(line);
    } else {
        ToStderr(line);
    }
}

void Log::SetEnabled(bool enabled) {
    State().enabled = enabled;
}
bool Log::Enabled() {
    return State().enabled;
}
void Log::SetSink(Sink sink) {
    State().sink = std::move(sink);
}
void Log::SetProblemSink(Sink sink) {
    State().problemSink = std::move(sink);
}

}  // namespace engine
