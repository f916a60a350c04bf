#pragma once

#include <memory>
#include <utility>

#include "core/EventSystem.h"
#include "core/EventType.h"
#include "core/MyAction.h"

// One subscription to the bus, as AddEvent made it: the handle that ends it (Disconnect) without
// the receiver having to make its handler again. Dropping it leaves the subscription in place,
// as the managers and panels that listen for the whole game want; a receiver that goes sooner
// hands it to a ScopedConnection, which ends it when it goes.
//
// Made only when subscribing, never on the raise path, which stays as it is.
class EventConnection {
public:
    EventConnection() = default;
    template <class... Args>
    EventConnection(EventType type, const MyAction<Args...>& action)
        : m_type(type), m_subscription(std::make_unique<Subscription<Args...>>(action)) {
        EventSystem<Args...>::AddEvent(type, action);
    }
    EventConnection(EventConnection&& other) noexcept = default;
    EventConnection& operator=(EventConnection&& other) noexcept = default;
    EventConnection(const EventConnection&) = delete;
    EventConnection& operator=(const EventConnection&) = delete;
    ~EventConnection() = default;

    bool Connected() const { return m_subscription != nullptr; }
    EventType Type() const { return m_type; }
    // Ends the subscription now; again, or on a moved-from connection, it does nothing.
    void Disconnect() {
        if (auto subscription = std::move(m_subscription)) subscription->End(m_type);
    }

private:
    struct AnySubscription {
        virtual ~AnySubscription() = default;
        virtual void End(EventType type) const = 0;
    };
    template <class... Args>
    struct Subscription final : AnySubscription {
        explicit Subscription(const MyAction<Args...>& subscribed) : action(subscribed) {}
        void End(EventType type) const override {
            // A table emptied since (the game has ended) holds nothing of ours any more.
            if (EventSystem<Args...>::HasKey(type)) EventSystem<Args...>::RemoveEvent(type, action);
        }
        MyAction<Args...> action;
    };

    EventType m_type{};
    std::unique_ptr<AnySubscription> m_subscription;
};
