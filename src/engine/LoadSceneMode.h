#pragma once

namespace engine {

// Single replaces the scene (the roots kept alive stay); Additive adds to it.
enum class LoadSceneMode { Single, Additive };

}  // namespace engine
