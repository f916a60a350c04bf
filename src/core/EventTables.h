#pragma once

#include <vector>

// Every bus table that exists (one per payload signature, made as the game first uses it),
// so that all of them can be emptied at once when another game starts in the same process.
class EventTables {
public:
    using Clear = void (*)();
    // Called by a table the first time it is initialised.
    static void Register(Clear clear);
    // Empties every table: the next game starts from uninitialised tables, as at start-up.
    static void ClearAll();

private:
    static std::vector<Clear>& Registered();
};
