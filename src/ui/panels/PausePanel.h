#pragma once

#include "engine/Button.h"
#include "engine/Image.h"
#include "ui/UIPanelWithFields.h"

// Over the main screen: the game stands still while it is shown. Confirm leaves the game,
// cancel goes back to the main screen. Two switches turn the music and the sound effects
// off and on; each shows its state in its picture.
class PausePanel : public UIPanelWithFields {
public:
    PausePanel()
        : UIPanelWithFields(::UIPanelType::PAUSE, UIPaneLLayerType::MIDDLE,
                            {.hidesRunner = true, .pausesGame = true}, {.back = kCancelButton}) {}

    void InitData() override;
    void ClearData() override {}

    // The switches' pictures: music on and off, sound effects on and off.
    static constexpr const char* kSwitchPictures[] = {"UI/IconMusicOn", "UI/IconMusicOff",
                                                      "UI/IconSoundOn", "UI/IconSoundOff"};

private:
    static constexpr const char* kCancelButton = "BG/Button-Cancel";

    void ToggleMusic();
    void ToggleSoundEffects();
    // Both switches' pictures as the settings are.
    void ShowSettings();

    engine::Ref<engine::Image> img_music;
    engine::Ref<engine::Image> img_sound;
};
