#pragma once

#include <string>

#include "core/MyAction.h"
#include "engine/Button.h"
#include "engine/Text.h"
#include "ui/UIPanelWithFields.h"

// The game's one dialog: whoever raises SHOWMESSAGE gives the text and what each button does,
// including which panel comes next. The dialog never closes itself.
class MessagePanel : public UIPanelWithFields {
public:
    // It lies over any screen without pausing it.
    MessagePanel()
        : UIPanelWithFields(::UIPanelType::MESSAGE, UIPaneLLayerType::TOP, {.hidesRunner = true},
                            {.back = kCancelButton}) {}

    void InitData() override;
    void ClearData() override {}

private:
    static constexpr const char* kCancelButton = "BG/Button-Cancel";

    void ShowMessage(std::string msg, MyAction<> confirm, MyAction<> cancel);

    engine::Ref<engine::Text> text_message;
    engine::Ref<engine::Button> btn_confirm;
    engine::Ref<engine::Button> btn_cancel;
};
