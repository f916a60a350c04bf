/*
 * Gives a speed step's name as fixed text; a number cast from outside the enum gives "?".
 */
#include "core/SpeedStep.h"

const char* SpeedStepName(SpeedStep step) {
    switch (step) {
        case SpeedStep::IDLE: return "IDLE";
        case SpeedStep::SMART: return "SMART";
        case SpeedStep::MID: return "MID";
        case SpeedStep::BIG: return "BIG";
        case SpeedStep::FIRE: return "FIRE";
    }
    return "?";
}
