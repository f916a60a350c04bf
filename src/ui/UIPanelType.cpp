#include "ui/UIPanelType.h"

const char* UIPanelTypeName(UIPanelType type) {
    switch (type) {
        case UIPanelType::NONE: return "NONE";
        case UIPanelType::START: return "START";
        case UIPanelType::LOADING: return "LOADING";
        case UIPanelType::MAIN: return "MAIN";
        case UIPanelType::RUN: return "RUN";
        case UIPanelType::UPGRADE: return "UPGRADE";
        case UIPanelType::PAUSE: return "PAUSE";
        case UIPanelType::MESSAGE: return "MESSAGE";
        case UIPanelType::CAR: return "CAR";
    }
    return "?";
}
