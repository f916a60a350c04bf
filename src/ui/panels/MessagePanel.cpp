#include "ui/panels/MessagePanel.h"

#include <memory>

#include "core/EventManager.h"
#include "engine/Log.h"
#include "ui/Helper.h"
#include "ui/UIManager.h"

void MessagePanel::InitData() {
    text_message = Helper::FindChild<engine::Text>(PanelTran.Get(), "BG/Text-Message");
    btn_confirm = Helper::FindChild<engine::Button>(PanelTran.Get(), "BG/Button-Confirm");
    btn_cancel = Helper::FindChild<engine::Button>(PanelTran.Get(), kCancelButton);
    Subscribe(EventManager::Instance()->AddEvent(
        EventType::SHOWMESSAGE,
        MyAction<std::string, MyAction<>, MyAction<>>::Bind<&MessagePanel::ShowMessage>(this)));
}

void MessagePanel::ShowMessage(std::string msg, MyAction<> confirm, MyAction<> cancel) {
    // This message's answers; its two listeners share them until the next message.
    struct Answers {
        MyAction<> confirm;
        MyAction<> cancel;
    };
    auto answers = std::make_shared<Answers>(Answers{std::move(confirm), std::move(cancel)});
    engine::Log::Write(msg);
    text_message->SetText(std::move(msg));
    // Only the latest message answers: a press never runs the callback of an earlier one.
    btn_cancel->RemoveAllListeners();
    btn_confirm->RemoveAllListeners();
    btn_confirm->AddListener([answers] { answers->confirm(); });
    btn_cancel->AddListener([answers] { answers->cancel(); });
    UIManager::Instance()->ShowUIPanel(::UIPanelType::MESSAGE);
}
