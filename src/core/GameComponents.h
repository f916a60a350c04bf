#pragma once

// Makes the game's behaviours known by name to the scene and template data
// ("GameStart", "AdEmpty", "plat", and the services' own). Call once after the engine exists.
void RegisterGameComponents();
