// TEMPORARY: link stubs until the UI subsystem is written. Delete as you implement.
#include "ui/Helper.h"
#include "ui/UIManager.h"
#include "ui/UISystem.h"

const char* UIPanelTypeName(UIPanelType) { return "NONE"; }
void UIPanel::Show() {}
void UIPanel::Hide() {}
// The one panel stub that keeps something: PanelTran is set to the object passed in.
void UIPanel::Init(engine::Ref<engine::GameObject> panelTran) { PanelTran = panelTran; }
void UISystem::Init(std::optional<PathMap>, std::optional<PanelMap>, engine::Ref<engine::Canvas>) {}
void UISystem::ShowUIPanel(UIPanelType) {}
UIPanel* UISystem::GetTopUIPanel() { return nullptr; }
void UISystem::Clear() {}
bool UISystem::IsInit() { return false; }
// Callers must expect null here; UIInputActions::Resolve skips such a panel.
UIPanel* UISystem::PanelOf(UIPanelType) { return nullptr; }
// With an empty stack, Resolve's loop never runs and it returns null unless the ad dialog answers.
std::vector<UIPanelType> UISystem::StackTypes() { return {}; }
void UIManager::Init() {}
void UIManager::Clear() {}
void UIManager::ShowUIPanel(UIPanelType) {}
UIPanel* UIManager::GetTopUIPanel() { return nullptr; }
// A null parent and a missing child end in the same error.
engine::GameObject* Helper::FindChild(engine::GameObject* parent, std::string_view path) {
    engine::GameObject* child = parent ? parent->FindChild(path) : nullptr;
    if (!child) throw GameError("FindChild() error!");
    return child;
}
