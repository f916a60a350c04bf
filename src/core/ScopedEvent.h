#pragma once

#include "core/EventConnection.h"
#include "core/EventKey.h"
#include "core/ScopedConnection.h"

// An owned subscription made with its event checked against its payload, as EventManager's
// operations are: ScopedEvent<int>(EventType::DYNAMIC_COIN, MyAction<int>...) compiles,
// ScopedEvent<float> on the same event does not. It is a ScopedConnection: it moves, and it
// ends the subscription when it goes.
template <class... Args>
class ScopedEvent : public ScopedConnection {
public:
    ScopedEvent(EventKey<Args...> key, const MyAction<Args...>& action)
        : ScopedConnection(EventConnection(key.Type(), action)) {}
};
