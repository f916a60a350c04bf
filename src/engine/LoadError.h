#pragma once

#include <stdexcept>

namespace engine {

// A problem in a template or scene file, naming the file and the key.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
