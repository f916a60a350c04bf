#pragma once

#include <cstdint>
#include <string>

#include "core/EventType.h"
#include "core/MyAction.h"
#include "core/RunResult.h"
#include "core/SpeedStep.h"

// The payload signatures of the bus. Each is one table of its own, and every event carries
// exactly one of them (the third column of TAPDASH_EVENT_TYPES).
enum class EventPayload {
    NONE,       // nothing
    BOOL,       // bool
    INT,        // int
    FLOAT,      // float
    SPEEDSTEP,  // SpeedStep
    RUNRESULT,  // RunResult
    MESSAGE,    // text, confirm callback, cancel callback
    UNKNOWN,    // no event carries it
};

// The payload an event carries.
constexpr EventPayload PayloadOf(EventType type) {
    switch (type) {
#define TAPDASH_EVENT_PAYLOAD(name, value, payload) \
    case EventType::name: return EventPayload::payload;
        TAPDASH_EVENT_TYPES(TAPDASH_EVENT_PAYLOAD)
#undef TAPDASH_EVENT_PAYLOAD
    }
    return EventPayload::UNKNOWN;
}

// The signature a list of payload types makes.
template <class... Args>
inline constexpr EventPayload kPayloadOf = EventPayload::UNKNOWN;
template <>
inline constexpr EventPayload kPayloadOf<> = EventPayload::NONE;
template <>
inline constexpr EventPayload kPayloadOf<bool> = EventPayload::BOOL;
template <>
inline constexpr EventPayload kPayloadOf<int> = EventPayload::INT;
template <>
inline constexpr EventPayload kPayloadOf<float> = EventPayload::FLOAT;
template <>
inline constexpr EventPayload kPayloadOf<SpeedStep> = EventPayload::SPEEDSTEP;
template <>
inline constexpr EventPayload kPayloadOf<RunResult> = EventPayload::RUNRESULT;
template <>
inline constexpr EventPayload kPayloadOf<std::string, MyAction<>, MyAction<>> =
    EventPayload::MESSAGE;
