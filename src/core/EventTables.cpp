#include "core/EventTables.h"

#include <algorithm>

void EventTables::Register(Clear clear) {
    std::vector<Clear>& registered = Registered();
    if (std::find(registered.begin(), registered.end(), clear) == registered.end()) {
        registered.push_back(clear);
    }
}

void EventTables::ClearAll() {
    for (Clear clear : Registered()) clear();
}

std::vector<EventTables::Clear>& EventTables::Registered() {
    static std::vector<Clear> registered;
    return registered;
}
