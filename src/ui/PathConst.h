#pragma once

#include "services/ResourcePathConst.h"
#include "ui/UIPanelType.h"

// The game's path table: the UI template, the panels' paths below the UI root (those come
// from the panel rows, TAPDASH_UI_PANELS, so each path is written once) and, inherited, the
// resource paths the services load.
struct PathConst : ResourcePathConst {
    static constexpr const char* PATH_UICANVAS_PREFAB = "Prefabs/UICanvas";
#define TAPDASH_UI_PANEL_PATH(type, value, Class, constant, path) \
    static constexpr const char* constant = path;
    TAPDASH_UI_PANELS(TAPDASH_UI_PANEL_PATH)
#undef TAPDASH_UI_PANEL_PATH
};
