#include "core/GameStart.h"

#include "core/GameManager.h"

void GameStart::Awake() {
    GameManager::Instance();
}
