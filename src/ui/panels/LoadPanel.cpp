#include "ui/panels/LoadPanel.h"

#include "core/EventManager.h"
#include "services/SceneMgr.h"
#include "ui/Helper.h"

void LoadPanel::Show() {
    UIPanel::Show();
    SceneMgr::Instance()->SceneType = SceneType::LOAD;
    m_slider->SetValue(0);
}

void LoadPanel::Hide() {
    UIPanel::Hide();
    m_slider->SetValue(0);
}

void LoadPanel::InitData() {
    m_slider = Helper::FindChild<engine::Slider>(PanelTran.Get(), "BG/Slider-Progress");
    Subscribe(EventManager::Instance()->AddEvent(
        EventType::LOADINGPROGRESS, MyAction<float>::Bind<&LoadPanel::ShowProgress>(this)));
    Subscribe(EventManager::Instance()->AddEvent(
        EventType::DYNAMIC_SPEEDSTEP,
        MyAction<SpeedStep>::Bind<&LoadPanel::HandleFireEffect>(this)));
}

void LoadPanel::ClearData() {
    // A handler made afresh for the same panel and operation equals the subscribed one.
    EventManager::Instance()->RemoveEvent(EventType::LOADINGPROGRESS,
                                          MyAction<float>::Bind<&LoadPanel::ShowProgress>(this));
}

// The raw progress goes in as it comes (fractions, then a count to 100): the slider's range
// in the template is made for it.
void LoadPanel::ShowProgress(float progress) {
    m_slider->SetValue(progress);
}

// The loading screen has no fire effect; it listens to the speed step like the other screens.
void LoadPanel::HandleFireEffect(SpeedStep) {}
