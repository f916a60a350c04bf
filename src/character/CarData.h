#pragma once

#include <string>

// One car: the bonuses it adds to the four levels while it is the current car, its price
// and its picture.
struct CarData {
    CarData(int number, std::string name, int speed, int stamina, int recover, int sprint, int coin,
            std::string path)
        : Number(number),
          Name(std::move(name)),
          SpeedLvel(speed),
          StaminaLvel(stamina),
          RecoverLevel(recover),
          SprintLevel(sprint),
          Coin(coin),
          SpritePath(std::move(path)) {}

    int Number;
    std::string Name;
    int SpeedLvel;
    int StaminaLvel;
    int RecoverLevel;
    int SprintLevel;
    int Coin;
    std::string SpritePath;
};
