/*
 * Wires the pause dialog's four buttons and keeps the two switch icons in step with the audio
 * settings. A click on a switch changes the setting through the audio manager, then ShowSettings
 * redraws both icons from what the manager reports, so the panel holds no on/off state of its own.
 */
#include "ui/panels/PausePanel.h"

#include "core/GameManager.h"
#include "services/AudioManager.h"
#include "services/ResourceSystem.h"
#include "ui/Helper.h"
#include "ui/UIManager.h"

namespace {

void ShowSwitch(engine::Image& icon, bool on, const char* onPicture, const char* offPicture) {
    icon.sprite = ResourceSystem::LoadAsset<engine::Sprite>(on ? onPicture : offPicture);
}

}  // namespace

void PausePanel::InitData() {
    engine::GameObject* root = PanelTran.Get();
    Helper::FindChild<engine::Button>(root, "BG/Button-Confirm")->AddListener([] {
        GameManager::Instance()->ExitGame();
    });
    Helper::FindChild<engine::Button>(root, kCancelButton)->AddListener([this] {
        UIManager::Instance()->CloseUIPanel(UIPanelType());
    });
    Helper::FindChild<engine::Button>(root, "BG/Button-Music")->AddListener([this] {
        ToggleMusic();
    });
    // Only the icons are kept in fields, because ShowSettings writes to them again after each
    // toggle. Both must be found before its first call below, which dereferences them.
    img_music = Helper::FindChild<engine::Image>(root, "BG/Button-Music/Image-Icon");
    Helper::FindChild<engine::Button>(root, "BG/Button-Sound")->AddListener([this] {
        ToggleSoundEffects();
    });
    img_sound = Helper::FindChild<engine::Image>(root, "BG/Button-Sound/Image-Icon");
    // The settings were read with the progress before the UI was made.
    ShowSettings();
}

void PausePanel::ToggleMusic() {
    AudioManager* audio = AudioManager::Instance();
    audio->SetMusicOn(!audio->Settings().music);
    ShowSettings();
}

void PausePanel::ToggleSoundEffects() {
    AudioManager* audio = AudioManager::Instance();
    audio->SetSoundEffectsOn(!audio->Settings().soundEffects);
    ShowSettings();
}

void PausePanel::ShowSettings() {
    const SoundSettings& settings = AudioManager::Instance()->Settings();
    // The picture table is read by position, each "on" picture directly before its "off" one, so
    // reordering it would swap the icons.
    ShowSwitch(*img_music, settings.music, kSwitchPictures[0], kSwitchPictures[1]);
    ShowSwitch(*img_sound, settings.soundEffects, kSwitchPictures[2], kSwitchPictures[3]);
}
