#pragma once

#include <string>

#include "engine/PreferenceStore.h"
#include "frontend/DrawList.h"

namespace frontend {

// A quiet strip at the top of the screen while the game plays without saving (its progress
// was kept by a newer version of the game, which must find it as it left it): the player
// learns why what they play now will not be there next time. It takes no pointer, and as it
// only changes with the store's status, a still screen stays still.
class SaveNotice {
public:
    static constexpr const char* kReadOnlyText = "存档来自更新版本的游戏，本次游戏不会保存";

    // Adds the strip on top of `list` when `status` says nothing is saved.
    void AddTo(DrawList& list, const engine::SaveStatus& status) const;

private:
    const std::string m_text = kReadOnlyText;
};

}  // namespace frontend
