#pragma once

// The resource paths of what the game loads below its screens: the runner, the coin effect,
// the sounds. They live beside the loaders so that the services and the character need not
// look up into the UI for them; PathConst, the UI's table, names them again with the panels'.
struct ResourcePathConst {
    static constexpr const char* PATH_CHARACTERPLAYER = "Prefabs/Character";
    static constexpr const char* PATH_ENEMY = "Prefabs/Enemy";
    static constexpr const char* PATH_TEXTCOIN_EFFECT = "Prefabs/CoinEffect";
    static constexpr const char* PATH_CONFIG_CHARACTERDATA = "Config/CharacterConfigData";
    static constexpr const char* PATH_AUDIO_COIN = "AudioClip/GetCoin";
    static constexpr const char* PATH_AUDIO_CAR1 = "AudioClip/Car1";
    static constexpr const char* PATH_AUDIO_BREATHING = "AudioClip/Breathing";
    static constexpr const char* PATH_AUDIO_BG = "AudioClip/BG";
};
