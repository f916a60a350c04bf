#pragma once

#include <string>

#include "core/MyAction.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Text.h"

// The game's side of the conversation with the Android side: the app-store rules for native
// and interstitial advertisements, the pending reward of a rewarded advertisement, the
// messages the Android side sends (to the scene object named "AdEmpty"), two dialogs that
// offer a rewarded advertisement, and a forwarding operation for every advertising call.
class AdEmpty : public engine::Behaviour {
public:
    enum class platformName : int { VIVO = 0, MI = 1, OPPO = 2 };

    // The two dialogs below the host, and the button in each that turns the offer down.
    static constexpr const char* kRewardDialogPath = "CustomCanvas/Panel/RewardDialog";
    static constexpr const char* kLoopDialogPath = "CustomCanvas/Panel/LoopDialog";
    static constexpr const char* kNoButton = "Button_No";

    AdEmpty();
    void Awake() override;
    void Start() override;
    // It answers calls and messages; it changes nothing by itself.
    double NextChangeIn(float) const override { return engine::kNever; }

    // Advertisement operations; each _Static twin skips the store rules.
    void ADShowKaiPing();
    static void ADShowKaiPing_Static();
    void ADShowBanner();
    static void ADShowBanner_Static();
    void ADShowReward(const std::string& award);
    void ADShowNative(bool apply);
    static void ADShowNative_Static();
    void ADShowNative_IntervalTime();
    static void ADShowNative_IntervalTime_Static();
    void ADShowNative_IntervalNumber();
    static void ADShowNative_IntervalNumber_Static();
    void ADShowChaPing();
    static void ADShowChaPing_Static();
    void ADShowQuit();
    static void ADShowQuit_Static();
    void ADShowMoreExciting();
    static void ADShowMoreExciting_Static();
    void ADShowMobileType();
    static void ADShowMobileType_Static();
    void YinSiZhengCe();
    static void YinSiZhengCe_Static();

    void SetAdTagToTrue() { AdTag = true; }
    void ChangePlatform(const std::string& index);
    void ReceiveRewardFromAndroid(const std::string& rewardIndex);
    void Init() { AdTag = true; }
    void ShowRewardPanel(const std::string& dialog, MyAction<> action);
    void ShowRewardPanel(const std::string& dialog);
    void Btn_Yes();
    void Btn_No();
    void Btn_YesLoop();
    void Btn_NoLoop();
    void Btn_DisableShowBanner();
    void Btn_EnableShowBanner();
    void Btn_CloseNativeAd();

    platformName CurrentPlateform() const { return plateform; }
    // The store is one for the whole program, host or not (plat asks before a host exists).
    static platformName Plateform() { return plateform; }
    engine::GameObject* LoopDialog();
    engine::GameObject* RewardDialog();
    engine::Text* DialogText();
    engine::GameObject* m_Canvas();
    bool HasAdTag() const { return AdTag; }

    // Forgets the host and the store of an earlier game in the same process.
    static void Reset() {
        Instance.Reset();
        plateform = platformName::VIVO;
    }

    static inline engine::Ref<AdEmpty> Instance;
    MyAction<> onReward;

private:
    // Tests reach the loop-dialog offer, which nothing in the game calls yet.
    friend class AdEmptyTestAccess;
    void ShowLoopDialog();
    // The dialog's own object, wiring its two buttons the first time it is found.
    engine::GameObject* FindDialog(engine::Ref<engine::GameObject>& stored, const char* path,
                                   void (AdEmpty::*onNo)(), void (AdEmpty::*onYes)());

    bool AdTag = false;
    static inline platformName plateform = platformName::VIVO;
    float delayShowTime = 300;
    float loopShowTime = 30;
    engine::Ref<engine::GameObject> loopDialog;
    engine::Ref<engine::GameObject> rewardDialog;
    engine::Ref<engine::GameObject> canvas;
};
