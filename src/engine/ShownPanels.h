#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

class GameObject;

// Which of the game's panels are on screen now, bottom to top, by the objects their subtrees
// hang from. What a panel is, is the game's own knowledge; a front end that shows panels
// coming and going (a short fade) only asks. The game installs its lister when it starts.
class ShownPanels {
public:
    using Lister = std::function<void(std::vector<GameObject*>& panels)>;

    static void SetLister(Lister lister) { Slot() = std::move(lister); }
    // Fills `panels` (emptied first); nothing without a lister.
    static void List(std::vector<GameObject*>& panels) {
        panels.clear();
        if (Slot()) Slot()(panels);
    }

private:
    static Lister& Slot() {
        static Lister lister;
        return lister;
    }
};

}  // namespace engine
