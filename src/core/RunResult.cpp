/*
 * Gives a run result's name as fixed text, "?" for any other value.
 */
#include "core/RunResult.h"

const char* RunResultName(RunResult result) {
    switch (result) {
        case RunResult::NONE: return "NONE";
        case RunResult::FAILURE: return "FAILURE";
        case RunResult::SUCCESS: return "SUCCESS";
    }
    return "?";
}
