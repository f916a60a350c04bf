#pragma once

#include <cstddef>
#include <cstdint>

// Every notification of the game travels on the bus under one of these, and always with the
// same payload. One row per event: its name, its value, and the payload it carries (see
// EventPayload). The enumeration, its name table and the payload catalogue are all made from
// this list, so an event is added in one place.
#define TAPDASH_EVENT_TYPES(X)           \
    X(NOEN, 0, NONE)                     \
    X(UPGRADE_SPEEDLEVEL, 1, INT)        \
    X(UPGRADE_STAMINALEVEL, 2, INT)      \
    X(UPGRADE_RECOVERLEVEL, 3, INT)      \
    X(UPGRADE_SPRINTLEVEL, 4, INT)       \
    X(DYNAMIC_SPEED, 5, FLOAT)           \
    X(DYNAMIC_STAMINA, 6, FLOAT)         \
    X(DYNAMIC_COIN, 7, INT)              \
    X(DYNAMIC_SPEEDSTEP, 8, SPEEDSTEP)   \
    X(DYNAMIC_SPRINT_PROGRESS, 9, FLOAT) \
    X(MAIN_CLICK_SPEED, 10, NONE)        \
    X(LOADINGPROGRESS, 11, FLOAT)        \
    X(TNTORUN, 12, NONE)                 \
    X(SHOWMESSAGE, 13, MESSAGE)          \
    X(RUN_RESULT, 14, RUNRESULT)         \
    X(RUN_ABANDON, 15, NONE)             \
    X(RUN_TIMECOUNT, 16, FLOAT)          \
    X(RUN_DISTANCE, 17, FLOAT)           \
    X(SELECTCAR, 18, INT)                \
    X(RUNNER_SHOWN, 19, BOOL)

enum class EventType : std::int32_t {
#define TAPDASH_EVENT_VALUE(name, value, payload) name = value,
    TAPDASH_EVENT_TYPES(TAPDASH_EVENT_VALUE)
#undef TAPDASH_EVENT_VALUE
};

#define TAPDASH_EVENT_COUNT(name, value, payload) +1
inline constexpr std::size_t kEventTypeCount = 0 TAPDASH_EVENT_TYPES(TAPDASH_EVENT_COUNT);
#undef TAPDASH_EVENT_COUNT

// The bus keeps one slot per event, indexed by value: the values must run 0, 1, 2, ...
#define TAPDASH_EVENT_IN_ORDER(name, value, payload) \
    static_assert(static_cast<std::size_t>(EventType::name) < kEventTypeCount);
TAPDASH_EVENT_TYPES(TAPDASH_EVENT_IN_ORDER)
#undef TAPDASH_EVENT_IN_ORDER

const char* EventTypeName(EventType type);
