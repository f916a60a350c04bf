#include "ui/UIPanel.h"

void UIPanel::Show() {
    if (PanelTran) PanelTran->SetActive(true);
}

void UIPanel::Hide() {
    if (PanelTran) PanelTran->SetActive(false);
}

void UIPanel::Init(engine::Ref<engine::GameObject> panelTran) {
    PanelTran = panelTran;
    InitData();
}
