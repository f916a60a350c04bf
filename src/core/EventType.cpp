#include "core/EventType.h"

const char* EventTypeName(EventType type) {
    static constexpr const char* kNames[kEventTypeCount] = {"NOEN",
                                                            "UPGRADE_SPEEDLEVEL",
                                                            "UPGRADE_STAMINALEVEL",
                                                            "UPGRADE_RECOVERLEVEL",
                                                            "UPGRADE_SPRINTLEVEL",
                                                            "DYNAMIC_SPEED",
                                                            "DYNAMIC_STAMINA",
                                                            "DYNAMIC_COIN",
                                                            "DYNAMIC_SPEEDSTEP",
                                                            "DYNAMIC_SPRINT_PROGRESS",
                                                            "MAIN_CLICK_SPEED",
                                                            "LOADINGPROGRESS",
                                                            "TNTORUN",
                                                            "SHOWMESSAGE",
                                                            "RUN_RESULT",
                                                            "RUN_ABANDON",
                                                            "RUN_TIMECOUNT",
                                                            "RUN_DISTANCE",
                                                            "SELECTCAR"};
    const auto index = static_cast<std::size_t>(type);
    return index < kEventTypeCount ? kNames[index] : "?";
}
