#pragma once

#include "core/GameWiring.h"

// Where the game is put together: the one place that knows every subsystem. It makes the
// seven managers and hands them what they work with (the audio sources' host and the scene
// loader's routine host are the game manager's own object), tells the game manager what its
// start, save and exit sequences reach, and registers the game's behaviours by name.
class GameComposition final : public GameWiring {
public:
    // Prepares a game, once per game, after the engine has been made and before scene 0
    // opens: the earlier game's owner (game/Game) goes, taking its managers and the
    // class-level state it filled, and this game's owner makes the managers. Refused (a
    // std::logic_error) while another game manager is still alive.
    static void Compose();

    ManagerLifecycle& MakeManager(ManagerKind kind, GameManager& game) override;
    void ManagersReady(GameManager& game) override;
    void ShowStartScreen(GameManager& game) override;
    bool SaveProgress(GameManager& game) override;
    void Quit() override;

private:
    // Answers the questions the character and the services ask of the rooms above them.
    static void ConnectUpwardQuestions();
};
