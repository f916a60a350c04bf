#include "engine/Asset.h"

#include <algorithm>
#include <cctype>

namespace engine {

bool Sprite::IsSvg() const {
    std::string extension = File().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".svg";
}

}  // namespace engine
