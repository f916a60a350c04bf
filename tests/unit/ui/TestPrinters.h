#pragma once

#include <ostream>

#include "ui/UIPanelType.h"

// Panel stacks read as names in failure messages.
inline void PrintTo(UIPanelType type, std::ostream* os) {
    *os << UIPanelTypeName(type);
}
