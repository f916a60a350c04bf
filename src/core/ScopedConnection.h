#pragma once

#include <utility>

#include "core/EventConnection.h"

// Owns one subscription: it ends when the ScopedConnection goes, so the bus never calls into
// a receiver that is gone. It moves, so an owner keeps its subscriptions in a field or a list
// and they end with the owner (a panel when the UI system lets it go, a run when it is
// replaced).
class [[nodiscard]] ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(EventConnection connection) : m_connection(std::move(connection)) {}
    ScopedConnection(ScopedConnection&&) noexcept = default;
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            m_connection.Disconnect();
            m_connection = std::move(other.m_connection);
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { m_connection.Disconnect(); }

    bool Connected() const { return m_connection.Connected(); }
    void Disconnect() { m_connection.Disconnect(); }

private:
    EventConnection m_connection;
};
