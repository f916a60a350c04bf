#pragma once

#include "core/ManagerKind.h"
#include "core/ManagerLifecycle.h"

class GameManager;

// What the game manager's sequences need from the rest of the game, which core/ does not
// know: how each manager is made and wired, which screen comes first, how the progress is
// saved and how the application is asked to end. The game's composition (src/game) provides
// it; core/ stays what every subsystem stands on and includes none of them.
class GameWiring {
public:
    virtual ~GameWiring() = default;
    // Obtains the single manager of `kind`, hands it what it works with, stores it in its
    // field of `game` (m_eventMgr, m_audioMgr, ...) and returns it.
    virtual ManagerLifecycle& MakeManager(ManagerKind kind, GameManager& game) = 0;
    // Once the seven managers are made and initialised: adds to the game manager's own
    // object what the game runs beside them (the progress autosave).
    virtual void ManagersReady(GameManager& game) = 0;
    // Shows the start screen through `game`'s UI manager.
    virtual void ShowStartScreen(GameManager& game) = 0;
    // Writes the player's progress to the preference store; false when there is no player.
    virtual bool SaveProgress(GameManager& game) = 0;
    // Asks the Android side to end the application.
    virtual void Quit() = 0;
};
