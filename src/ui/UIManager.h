/*
 * Front door to the UI for the rest of the game. Init fills UICamera and sets up UISystem; nothing
 * here runs on time, so Update is empty and NextChangeIn answers kNever.
 */
#pragma once

#include "core/ManagerBase.h"
#include "engine/Camera.h"
#include "ui/UIPanel.h"
#include "ui/UIPanelType.h"

class UIManager : public ManagerBase<UIManager> {
public:
    void Init() override;
    void Update() override {}
    double NextChangeIn() const override { return engine::kNever; }
    void Clear() override;

    void ShowUIPanel(UIPanelType type);
    void CloseUIPanel(UIPanelType type);
    UIPanel* GetTopUIPanel();

    /* Set by Init, so read it only afterwards. */
    engine::Ref<engine::Camera> UICamera;

private:
    friend class ManagerBase<UIManager>;
    UIManager() = default;
};
