#pragma once

// Makes the game's behaviours known by name to the scene and template data
// ("GameStart", "AdEmpty", "plat"). Call once after the engine exists.
void RegisterGameComponents();
