#include "ui/UISystem.h"

#include <algorithm>

#include "core/GameError.h"
#include "ui/Helper.h"

namespace {

std::optional<UISystem::PathMap> m_uiPanelPathDic;
// The panels, and those let go below, are never destroyed when the process ends, like the
// managers: a panel's subscriptions end as it is destroyed, and by then the bus may be gone.
std::optional<UISystem::PanelMap>& m_uiPanelDic = *new std::optional<UISystem::PanelMap>();
bool m_isInit = false;
engine::Ref<engine::Canvas> m_uiRoot;
// The shown panels, back to front. Absent before Init and after Clear.
std::optional<std::vector<UIPanel*>> m_uiPanelStack;

// Panels of an earlier Init. Their bus subscriptions end as they are let go, but the buttons
// of the UI root they were bound to still point at them, so they outlive every possible click
// until the next game forgets this one.
std::vector<std::unique_ptr<UIPanel>>& RetiredPanels() {
    static auto& retired = *new std::vector<std::unique_ptr<UIPanel>>();
    return retired;
}

void RetirePanels() {
    if (!m_uiPanelDic) return;
    for (auto& entry : *m_uiPanelDic) {
        if (!entry.second) continue;
        entry.second->ReleaseSubscriptions();
        RetiredPanels().push_back(std::move(entry.second));
    }
    m_uiPanelDic.reset();
}

bool IsBelow(UIPaneLLayerType a, UIPaneLLayerType b) {
    return static_cast<int>(a) < static_cast<int>(b);
}

}  // namespace

void UISystem::Init(std::optional<PathMap> pathDic, std::optional<PanelMap> panelDic,
                    engine::Ref<engine::Canvas> root) {
    if (!pathDic || !panelDic || !root || m_isInit) throw GameError("error");

    RetirePanels();
    m_uiPanelPathDic = std::move(pathDic);
    m_uiPanelDic = std::move(panelDic);
    m_uiRoot = root;
    m_uiRoot->gameObject().SetKeepAlive(true);
    m_uiPanelStack.emplace();
    m_uiPanelStack->reserve(m_uiPanelDic->size());

    engine::GameObject& rootObject = m_uiRoot->gameObject();
    for (const auto& [type, path] : *m_uiPanelPathDic) {
        engine::GameObject* panelObject = Helper::FindChild(&rootObject, path);
        UIPanel* panel = PanelOf(type);
        if (!panel) throw GameError("error!");
        panel->Init(panelObject->SelfRef());
    }
    m_isInit = true;
}

UIPanel* UISystem::PanelOf(UIPanelType type) {
    if (!m_uiPanelDic) return nullptr;
    for (const auto& [registered, panel] : *m_uiPanelDic) {
        if (registered == type) return panel.get();
    }
    return nullptr;
}

void UISystem::ShowUIPanel(UIPanelType type) {
    UIPanel* panel = m_isInit ? PanelOf(type) : nullptr;
    if (!panel) throw GameError("error!");
    std::vector<UIPanel*>& stack = *m_uiPanelStack;
    const UIPaneLLayerType layer = panel->UIPanelLayerType();

    if (stack.empty()) {
        stack.push_back(panel);
        panel->Show();
        return;
    }
    UIPanel* top = stack.back();
    if (top->UIPanelType() == type) {
        top->Show();
        return;
    }
    if (top->UIPanelLayerType() == layer) {
        stack.pop_back();
        top->Hide();
        stack.push_back(panel);
        panel->Show();
        return;
    }
    if (IsBelow(top->UIPanelLayerType(), layer)) {
        stack.push_back(panel);
        panel->Show();
        return;
    }
    // A lower layer: close everything on its layer or above, from the top down, stopping at
    // the panel itself if it is already shown further down.
    UIPanel* cur = top;
    while (!stack.empty() && !IsBelow(cur->UIPanelLayerType(), layer) &&
           cur->UIPanelType() != type) {
        stack.pop_back();
        cur->Hide();
        if (!stack.empty()) cur = stack.back();
    }
    if (cur->UIPanelType() == type) {
        panel->Show();
    } else {
        stack.push_back(panel);
        panel->Show();
    }
}

void UISystem::CloseUIPanel(UIPanelType type) {
    if (!m_isInit) throw GameError("error!");
    std::vector<UIPanel*>& stack = *m_uiPanelStack;
    const auto shown = std::find_if(stack.begin(), stack.end(), [type](UIPanel* panel) {
        return panel->UIPanelType() == type;
    });
    if (shown == stack.end()) return;
    if (shown != stack.begin()) return ShowUIPanel((*(shown - 1))->UIPanelType());
    // Nothing under it: everything from the top down to it goes.
    while (!stack.empty()) {
        UIPanel* top = stack.back();
        stack.pop_back();
        top->Hide();
    }
}

UIPanel* UISystem::GetTopUIPanel() {
    if (!m_uiPanelStack || m_uiPanelStack->empty()) return nullptr;
    return m_uiPanelStack->back();
}

void UISystem::Clear() {
    if (!m_isInit) throw GameError("error!");
    for (auto& entry : *m_uiPanelDic) {
        if (entry.second) entry.second->ClearData();
    }
    RetirePanels();
    m_uiPanelPathDic.reset();
    m_uiPanelStack.reset();
    m_uiRoot.Reset();
    m_isInit = false;
}

void UISystem::Reset() {
    m_uiPanelDic.reset();
    RetiredPanels().clear();
    m_uiPanelPathDic.reset();
    m_uiPanelStack.reset();
    m_uiRoot.Reset();
    m_isInit = false;
}

bool UISystem::IsInit() {
    return m_isInit;
}

std::vector<UIPanelType> UISystem::StackTypes() {
    std::vector<UIPanelType> types;
    if (!m_uiPanelStack) return types;
    for (const UIPanel* panel : *m_uiPanelStack) types.push_back(panel->UIPanelType());
    return types;
}
