#include "engine/ErrorGuard.h"

#include "engine/Log.h"

namespace engine {

void ReportFailure(std::string_view where, std::string_view what) {
    std::string line(where);
    line += ": ";
    line += what;
    Log::Problem(line);
}

}  // namespace engine
