/*
 * Switches a panel's subtree on and off, and applies or undoes the effects the panel declares on
 * the runner and the pause flag.
 */
#include "ui/UIPanel.h"

#include "character/CharacterManager.h"
#include "core/GameManager.h"

void UIPanel::Show() {
    if (PanelTran) PanelTran->SetActive(true);
    if (m_whileShown.hidesRunner) CharacterManager::Instance()->HideCharacterPlayer();
    if (m_whileShown.pausesGame) GameManager::Instance()->PauseGame();
}

void UIPanel::Hide() {
    if (PanelTran) PanelTran->SetActive(false);
    if (m_whileShown.hidesRunner) CharacterManager::Instance()->ShowCharacterPlayer();
    if (m_whileShown.pausesGame) GameManager::Instance()->ResumeGame();
}

void UIPanel::Init(engine::Ref<engine::GameObject> panelTran) {
    // Set before InitData, whose overrides look for their widgets below PanelTran.
    PanelTran = panelTran;
    InitData();
}
