#include "core/EventType.h"

const char* EventTypeName(EventType type) {
    switch (type) {
#define TAPDASH_EVENT_NAME(name, value, payload) \
    case EventType::name: return #name;
        TAPDASH_EVENT_TYPES(TAPDASH_EVENT_NAME)
#undef TAPDASH_EVENT_NAME
    }
    return "?";
}
