#pragma once

#include <cstdint>

// The game's panels, one row each, in the order they are set up: the type's name and value,
// the panel's class, and the PathConst constant naming its object below the UI root, with
// that path. The enumeration and its names, PathConst's panel paths and the registry the UI
// manager builds are all made from these rows. Adding a panel: a row here, its class (its
// header included in UIManager.cpp), its object in the UI template.
#define TAPDASH_UI_PANELS(X)                                                    \
    X(START, 1, StartPanel, PATH_START_PANEL, "Panel-Start")                    \
    X(LOADING, 2, LoadPanel, PATH_LOADING_PANEL, "Panel-Loading")               \
    X(MAIN, 3, MainPanel, PATH_MAIN_PANEL, "Panel-Main")                        \
    X(RUN, 4, RunPanel, PATH_RUN_PANEL, "Panel-Run")                            \
    X(UPGRADE, 5, UpgradePanel, PATH_UPGRADE_PANEL, "Panel-Main/Panel-Upgrade") \
    X(PAUSE, 6, PausePanel, PATH_PAUSE_PANEL, "Panel-Main/Panel-Pause")         \
    X(MESSAGE, 7, MessagePanel, PATH_MESSAGE_PANEL, "Panel-Message")            \
    X(CAR, 8, CarPanel, PATH_CAR_PANEL, "Panel-Main/Panel-Car")

enum class UIPanelType : std::int32_t {
    NONE = 0,
#define TAPDASH_UI_PANEL_VALUE(type, value, Class, constant, path) type = value,
    TAPDASH_UI_PANELS(TAPDASH_UI_PANEL_VALUE)
#undef TAPDASH_UI_PANEL_VALUE
};

// Panel layers, back to front.
enum class UIPaneLLayerType : std::int32_t { NOEN = 0, BOTTOM = 1, MIDDLE = 2, TOP = 3 };

const char* UIPanelTypeName(UIPanelType type);
