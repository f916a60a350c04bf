// Prints the methods the game calls on the Android activity, one a line: the name and how
// many strings it takes, straight from the game's own list (engine/AndroidMethod.h).
#include <iostream>

#include "engine/AndroidMethod.h"

int main() {
    for (const AndroidMethodSignature& method : kAndroidMethods) {
        std::cout << method.name << ' ' << method.strings << '\n';
    }
}
