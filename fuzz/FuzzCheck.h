#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// What a fuzz target holds true for every input. A broken promise is a crash for libFuzzer,
// which keeps the input that caused it; the replay programs stop there too.
inline void Require(bool holds, const std::string& what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::abort();
}
