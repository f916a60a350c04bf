/*
 * Gives the enumerator's name as text; a number outside the four yields "?".
 */
#include "services/SceneType.h"

const char* SceneTypeName(SceneType type) {
    switch (type) {
        case SceneType::START: return "START";
        case SceneType::LOAD: return "LOAD";
        case SceneType::MAIN: return "MAIN";
        case SceneType::RUN: return "RUN";
    }
    return "?";
}
