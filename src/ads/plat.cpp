#include "ads/plat.h"

#include "ads/AdEmpty.h"
#include "engine/Log.h"

void plat::Start() {
    m_gameObject = gameObject().SelfRef();
}

double plat::NextChangeIn(float) const {
    return AdEmpty::Plateform() != AdEmpty::platformName::OPPO ? 0 : engine::kNever;
}

void plat::Update() {
    if (!m_gameObject) {
        engine::Log::Write("获取不到游戏对象");
        return;
    }
    // Shown for OPPO only. Switched off, the object gets no more frames, so this happens once;
    // until then the store is asked again every frame.
    if (AdEmpty::Plateform() != AdEmpty::platformName::OPPO) {
        m_gameObject->SetActive(false);
        engine::Log::Write("成功设置");
    }
}
