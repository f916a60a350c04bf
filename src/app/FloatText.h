#pragma once

#include <string>
#include <string_view>

// 32-bit floats as the headless driver reads and writes them: read from a whole text, and
// written as the shortest text that reads back to exactly the same float.
namespace app {

// True when all of TEXT is one decimal number (no spaces, no leading '+', no hexadecimal).
bool ReadFloat(std::string_view text, float& value);
std::string ShortestFloat(float value);

}  // namespace app
