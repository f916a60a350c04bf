#pragma once

#include "ui/UIPanelType.h"

// Resource paths and the panels' paths below the UI root (those come from the panel rows,
// TAPDASH_UI_PANELS, so each path is written once).
struct PathConst {
    static constexpr const char* PATH_UICANVAS_PREFAB = "Prefabs/UICanvas";
#define TAPDASH_UI_PANEL_PATH(type, value, Class, constant, path) \
    static constexpr const char* constant = path;
    TAPDASH_UI_PANELS(TAPDASH_UI_PANEL_PATH)
#undef TAPDASH_UI_PANEL_PATH
    static constexpr const char* PATH_CHARACTERPLAYER = "Prefabs/Character";
    static constexpr const char* PATH_ENEMY = "Prefabs/Enemy";
    static constexpr const char* PATH_TEXTCOIN_EFFECT = "Prefabs/CoinEffect";
    static constexpr const char* PATH_CONFIG_CHARACTERDATA = "Config/CharacterConfigData";
    static constexpr const char* PATH_AUDIO_COIN = "AudioClip/GetCoin";
    static constexpr const char* PATH_AUDIO_CAR1 = "AudioClip/Car1";
    static constexpr const char* PATH_AUDIO_BREATHING = "AudioClip/Breathing";
    static constexpr const char* PATH_AUDIO_BG = "AudioClip/BG";
};
