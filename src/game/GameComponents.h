#pragma once

// Makes the game's behaviours known by name to the scene and template data
// ("GameStart", "AdEmpty", "plat", and the services' own), and tells the engine which buttons
// the player's actions press. Part of composing a game.
void RegisterGameComponents();
