/*
 * Turns a caught exception into text, adding the origin a LocatedError carries, and writes
 * failures to the problem log as one line.
 */
#include "engine/ErrorGuard.h"

#include "engine/LocatedError.h"
#include "engine/Log.h"

namespace engine {

std::string Describe(const std::exception& error) {
    std::string text = error.what();
    if (const auto* located = dynamic_cast<const LocatedError*>(&error)) {
        text += " (at " + located->Origin() + ")";
    }
    return text;
}

void ReportFailure(std::string_view where, std::string_view what) {
    std::string line(where);
    line += ": ";
    line += what;
    Log::Problem(line);
}

}  // namespace engine
