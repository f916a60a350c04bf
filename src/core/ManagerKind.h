#pragma once

#include <cstddef>

// The seven managers the game manager owns, one of each kind.
enum class ManagerKind : std::size_t { EVENT, AUDIO, EFFECT, CHARACTER, UI, SCENE, POOL };

inline constexpr std::size_t kManagerKindCount = 7;
