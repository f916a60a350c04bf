#pragma once

// Makes the engine-service behaviours known by name to template data ("CoinEffectMotion", on
// the coin effect). Call once after the engine exists, before the first template is loaded.
void RegisterServiceComponents();
