#pragma once

#include <string>

// How numbers read on screen. Whole numbers are plain decimal without grouping; amounts are
// written with at most 7 significant digits and without trailing zeros, so 1.2f reads
// "1.2" and not "1.20000005"; countdowns drop their fraction.
class NumberFormat {
public:
    static std::string Int(int value);
    static std::string Float(float value);
    // Truncated toward zero: 9.99 seconds left still reads "9".
    static std::string Truncated(float value);
};
