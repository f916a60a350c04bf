#include "engine/LocatedError.h"

#include <string_view>

namespace engine {
namespace {

// The path as the build gave it to the compiler, from the source tree's src/ on.
std::string_view BelowSources(std::string_view file) {
    const std::size_t src = file.rfind("src/");
    return src == std::string_view::npos ? file : file.substr(src + 4);
}

}  // namespace

LocatedError::LocatedError(const std::string& message, const char* file, int line)
    : std::runtime_error(message),
      m_origin(std::string(BelowSources(file)) + ":" + std::to_string(line)) {}

}  // namespace engine
