/*
 * Names a panel type through cases generated from the panel table; a value outside the enumeration
 * gives "?".
 */
#include "ui/UIPanelType.h"

const char* UIPanelTypeName(UIPanelType type) {
    switch (type) {
        case UIPanelType::NONE: return "NONE";
#define TAPDASH_UI_PANEL_NAME(type, value, Class, constant, path) \
    case UIPanelType::type: return #type;
            TAPDASH_UI_PANELS(TAPDASH_UI_PANEL_NAME)
#undef TAPDASH_UI_PANEL_NAME
    }
    return "?";
}
