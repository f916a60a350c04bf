#include "ads/AdEmpty.h"

#include <utility>

#include "ads/AdvertisingSystem.h"
#include "core/GameError.h"
#include "engine/Button.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

// The dialogs and the caption always belong to the one host, whichever object is asked.
AdEmpty& Host(AdEmpty& asked) {
    return AdEmpty::Instance ? *AdEmpty::Instance : asked;
}

engine::GameObject& Required(engine::GameObject* dialog, const char* what) {
    if (!dialog) throw GameError(std::string(what) + " error!");
    return *dialog;
}

// Every answer to a rewarded advertisement gives the game its time back, also when paying the
// reward fails.
struct TimeScaleBackToOne {
    ~TimeScaleBackToOne() { engine::Time::SetTimeScale(1); }
};

}  // namespace

AdEmpty::AdEmpty() = default;

void AdEmpty::Awake() {
    engine::Log::Write("awake()...");
    if (Instance && Instance.Raw() != this) {
        // Scene 0 opened again brings a second host; the first one keeps the pending reward.
        engine::Log::Write("销毁自身");
        engine::World::Destroy(&gameObject());
        return;
    }
    engine::Log::Write("赋值自身instance");
    Instance = engine::MakeRef(*this);
    gameObject().SetKeepAlive(true);
    // The only operations the Android side can reach by message.
    RegisterMessage("ReceiveRewardFromAndroid",
                    [this](const std::string& text) { ReceiveRewardFromAndroid(text); });
    RegisterMessage("ChangePlatform", [this](const std::string& text) { ChangePlatform(text); });
    RegisterMessage("SetAdTagToTrue", [this](const std::string&) { SetAdTagToTrue(); });
}

void AdEmpty::Start() {
    engine::Log::SetEnabled(false);
    Init();
}

void AdEmpty::ADShowKaiPing() {
    AdvertisingSystem::ADShowKaiPing();
}
void AdEmpty::ADShowKaiPing_Static() {
    AdvertisingSystem::ADShowKaiPing();
}
void AdEmpty::ADShowBanner() {
    AdvertisingSystem::ADShowBanner();
}
void AdEmpty::ADShowBanner_Static() {
    AdvertisingSystem::ADShowBanner();
}

void AdEmpty::ADShowReward(const std::string& award) {
    AdTag = true;
    AdvertisingSystem::ADShowReward(award);
}

void AdEmpty::ADShowNative(bool apply) {
    // Native ads belong to the MI store; elsewhere only a caller that insists gets one.
    if (plateform == platformName::MI || apply) {
        AdvertisingSystem::ADShowNative();
    } else {
        engine::Log::Write("非小米平台，原生已禁用");
    }
}

void AdEmpty::ADShowNative_Static() {
    AdvertisingSystem::ADShowNative();
}
void AdEmpty::ADShowNative_IntervalTime() {
    AdvertisingSystem::ADShowNative_IntervalTime();
}
void AdEmpty::ADShowNative_IntervalTime_Static() {
    AdvertisingSystem::ADShowNative_IntervalTime();
}
void AdEmpty::ADShowNative_IntervalNumber() {
    AdvertisingSystem::ADShowNative_IntervalNumber();
}
void AdEmpty::ADShowNative_IntervalNumber_Static() {
    AdvertisingSystem::ADShowNative_IntervalNumber();
}

void AdEmpty::ADShowChaPing() {
    // OPPO takes no interstitials from us: a native ad stands in for every one.
    if (plateform == platformName::OPPO) {
        AdvertisingSystem::ADShowNative();
        engine::Log::Write("OPPO平台插屏自动转化为原生");
    } else {
        AdvertisingSystem::ADShowChaPing();
    }
}

void AdEmpty::ADShowChaPing_Static() {
    AdvertisingSystem::ADShowChaPing();
}
void AdEmpty::ADShowQuit() {
    AdvertisingSystem::ADShowQuit();
}
void AdEmpty::ADShowQuit_Static() {
    AdvertisingSystem::ADShowQuit();
}
void AdEmpty::ADShowMoreExciting() {
    AdvertisingSystem::ADShowMoreExciting();
}
void AdEmpty::ADShowMoreExciting_Static() {
    AdvertisingSystem::ADShowMoreExciting();
}
void AdEmpty::ADShowMobileType() {
    AdvertisingSystem::ADShowMobileType();
}
void AdEmpty::ADShowMobileType_Static() {
    AdvertisingSystem::ADShowMobileType();
}
void AdEmpty::YinSiZhengCe() {
    AdvertisingSystem::YinSiZhengCe();
}
void AdEmpty::YinSiZhengCe_Static() {
    AdvertisingSystem::YinSiZhengCe();
}

void AdEmpty::ChangePlatform(const std::string& index) {
    // "1" is MI and "2" is VIVO (not the enum's order); anything else, even nothing, is OPPO.
    if (index == "1") {
        plateform = platformName::MI;
    } else if (index == "2") {
        plateform = platformName::VIVO;
    } else {
        plateform = platformName::OPPO;
    }
}

void AdEmpty::ReceiveRewardFromAndroid(const std::string& rewardIndex) {
    TimeScaleBackToOne backToOne;
    // Only the exact word pays; any text with "fail" in it is a refusal, whatever else it says.
    if (rewardIndex.find("fail") != std::string::npos) return;
    if (rewardIndex != "Reward") return;
    AdEmpty& host = Host(*this);
    if (!host.onReward) return;
    // Taken out before it runs: a reward is paid once, even if paying it asks for the next one.
    MyAction<> reward = std::exchange(host.onReward, MyAction<>());
    reward();
}

void AdEmpty::ShowRewardPanel(const std::string& dialog, MyAction<> action) {
    AdEmpty& host = Host(*this);
    if (dialog.empty()) {
        host.onReward = std::move(action);
        host.ADShowReward("Reward");
        return;
    }
    engine::Text* text = host.DialogText();
    if (!text) throw GameError("DialogText() error!");
    text->SetText(dialog);
    Required(host.RewardDialog(), "RewardDialog()").SetActive(true);
    host.onReward = std::move(action);
}

void AdEmpty::ShowRewardPanel(const std::string& dialog) {
    AdEmpty& host = Host(*this);
    // The advertisement is asked for at once; watching it pays nothing beyond itself.
    host.onReward = MyAction<>::From([] {});
    engine::Text* text = host.DialogText();
    if (!text) throw GameError("DialogText() error!");
    text->SetText(dialog);
    Required(host.RewardDialog(), "RewardDialog()").SetActive(true);
    host.ADShowReward("Reward");
}

void AdEmpty::ShowLoopDialog() {
    // Never over the start screen.
    if (engine::SceneManager::ActiveSceneIndex() == 0) return;
    AdEmpty& host = Host(*this);
    host.ADShowNative(true);
    Required(host.LoopDialog(), "LoopDialog()").SetActive(true);
}

void AdEmpty::Btn_Yes() {
    AdEmpty& host = Host(*this);
    // The game stands still while the advertisement plays; the answer lets it go on.
    engine::Time::SetTimeScale(0);
    Required(host.RewardDialog(), "RewardDialog()").SetActive(false);
    host.ADShowReward("Reward");
}

void AdEmpty::Btn_No() {
    AdEmpty& host = Host(*this);
    Required(host.RewardDialog(), "RewardDialog()").SetActive(false);
    host.ADShowChaPing();
}

void AdEmpty::Btn_YesLoop() {
    AdEmpty& host = Host(*this);
    engine::Time::SetTimeScale(0);
    Required(host.LoopDialog(), "LoopDialog()").SetActive(false);
    host.onReward = MyAction<>::From([] {});
    host.ADShowReward("Reward");
}

void AdEmpty::Btn_NoLoop() {
    AdEmpty& host = Host(*this);
    Required(host.LoopDialog(), "LoopDialog()").SetActive(false);
    host.ADShowChaPing();
}

void AdEmpty::Btn_DisableShowBanner() {
    engine::Log::Write("DisableShowBanner");
    AdvertisingSystem::CallAndroid(AndroidMethod::DisableShowBanner);
}

void AdEmpty::Btn_EnableShowBanner() {
    engine::Log::Write("EnableShowBanner");
    AdvertisingSystem::CallAndroid(AndroidMethod::EnableShowBanner);
}

void AdEmpty::Btn_CloseNativeAd() {
    engine::Log::Write("CloseNativeAd");
    AdvertisingSystem::CallAndroid(AndroidMethod::DestroyNativeAd);
}

engine::GameObject* AdEmpty::FindDialog(engine::Ref<engine::GameObject>& stored, const char* path,
                                        void (AdEmpty::*onNo)(), void (AdEmpty::*onYes)()) {
    if (stored) return stored.Get();
    engine::GameObject* dialog = Host(*this).gameObject().FindChild(path);
    stored = dialog ? dialog->SelfRef() : engine::Ref<engine::GameObject>();
    if (!dialog) return nullptr;
    // Wired once per dialog object: the found object stays stored, so this runs again only
    // for a new dialog. The buttons always answer to the one host.
    const auto wire = [dialog](const char* name, void (AdEmpty::*handler)()) {
        engine::GameObject* child = dialog->FindChild(name);
        engine::Button* button = child ? child->GetComponent<engine::Button>() : nullptr;
        if (!button) return;
        button->AddListener([handler] {
            if (AdEmpty::Instance) (AdEmpty::Instance.Get()->*handler)();
        });
    };
    wire(kNoButton, onNo);
    wire("Button_Yes", onYes);
    return dialog;
}

engine::GameObject* AdEmpty::LoopDialog() {
    return FindDialog(loopDialog, kLoopDialogPath, &AdEmpty::Btn_NoLoop, &AdEmpty::Btn_YesLoop);
}

engine::GameObject* AdEmpty::RewardDialog() {
    return FindDialog(rewardDialog, kRewardDialogPath, &AdEmpty::Btn_No, &AdEmpty::Btn_Yes);
}

engine::Text* AdEmpty::DialogText() {
    engine::GameObject* dialog = RewardDialog();
    engine::GameObject* label = dialog ? dialog->FindChild("Text_Dialog") : nullptr;
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

engine::GameObject* AdEmpty::m_Canvas() {
    if (canvas) return canvas.Get();
    engine::GameObject* found = Host(*this).gameObject().FindChild("CustomCanvas");
    if (!found) found = engine::World::Current().FindWithTag("CustomCanvas");
    canvas = found ? found->SelfRef() : engine::Ref<engine::GameObject>();
    return found;
}
