#pragma once

#include "core/EventPayload.h"
#include "core/EventType.h"

// Not usable while compiling, on purpose: its name is the compiler's message when an event is
// raised, subscribed or unsubscribed with a payload it does not carry.
inline void ThisEventDoesNotCarryThisPayload() {}

// An EventType that has been checked, while compiling, to carry the payload Args...: the
// first argument of every EventManager operation. Only a constant event converts, and only
// one whose catalogue payload is Args..., so
//     CallEvent<float>(EventType::DYNAMIC_COIN, 1.0f)
// does not compile, where CallEvent<int>(EventType::DYNAMIC_COIN, 1) does.
template <class... Args>
class EventKey {
public:
    consteval EventKey(EventType type) : m_type(type) {
        if (PayloadOf(type) != kPayloadOf<Args...>) ThisEventDoesNotCarryThisPayload();
    }
    constexpr EventType Type() const { return m_type; }

private:
    EventType m_type;
};
