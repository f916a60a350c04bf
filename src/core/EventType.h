#pragma once

#include <cstddef>
#include <cstdint>

// Every notification of the game travels on the bus under one of these.
enum class EventType : std::int32_t {
    NOEN = 0,
    UPGRADE_SPEEDLEVEL = 1,
    UPGRADE_STAMINALEVEL = 2,
    UPGRADE_RECOVERLEVEL = 3,
    UPGRADE_SPRINTLEVEL = 4,
    DYNAMIC_SPEED = 5,
    DYNAMIC_STAMINA = 6,
    DYNAMIC_COIN = 7,
    DYNAMIC_SPEEDSTEP = 8,
    DYNAMIC_SPRINT_PROGRESS = 9,
    MAIN_CLICK_SPEED = 10,
    LOADINGPROGRESS = 11,
    TNTORUN = 12,
    SHOWMESSAGE = 13,
    RUN_RESULT = 14,
    RUN_ABANDON = 15,
    RUN_TIMECOUNT = 16,
    RUN_DISTANCE = 17,
    SELECTCAR = 18,
};

inline constexpr std::size_t kEventTypeCount = 19;

const char* EventTypeName(EventType type);
