#pragma once

#include <array>

// The ten challenge rows; row r is used at run level r.
class RunConfigData {
public:
    static constexpr int kRows = 10;
    RunConfigData();

    std::array<int, kRows> ChallegeLevels;
    std::array<int, kRows> ChallegeDistances;
    std::array<int, kRows> ChallegeTime;
    std::array<int, kRows> ChallegeCoin;
};
