#pragma once

// Resource paths and the panels' paths below the UI root.
struct PathConst {
    static constexpr const char* PATH_UICANVAS_PREFAB = "Prefabs/UICanvas";
    static constexpr const char* PATH_START_PANEL = "Panel-Start";
    static constexpr const char* PATH_LOADING_PANEL = "Panel-Loading";
    static constexpr const char* PATH_MAIN_PANEL = "Panel-Main";
    static constexpr const char* PATH_RUN_PANEL = "Panel-Run";
    static constexpr const char* PATH_UPGRADE_PANEL = "Panel-Main/Panel-Upgrade";
    static constexpr const char* PATH_PAUSE_PANEL = "Panel-Main/Panel-Pause";
    static constexpr const char* PATH_MESSAGE_PANEL = "Panel-Message";
    static constexpr const char* PATH_CAR_PANEL = "Panel-Main/Panel-Car";
    static constexpr const char* PATH_CHARACTERPLAYER = "Prefabs/Character";
    static constexpr const char* PATH_ENEMY = "Prefabs/Enemy";
    static constexpr const char* PATH_TEXTCOIN_EFFECT = "Prefabs/CoinEffect";
    static constexpr const char* PATH_CONFIG_CHARACTERDATA = "Config/CharacterConfigData";
    static constexpr const char* PATH_AUDIO_COIN = "AudioClip/GetCoin";
    static constexpr const char* PATH_AUDIO_CAR1 = "AudioClip/Car1";
    static constexpr const char* PATH_AUDIO_BREATHING = "AudioClip/Breathing";
    static constexpr const char* PATH_AUDIO_BG = "AudioClip/BG";
};
