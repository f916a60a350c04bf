#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// A multicast handler: an ordered list of (receiver, operation) pairs; calling it calls each
// in turn. `MyAction<>` takes nothing, `MyAction<T>` one value, `MyAction<T1, T2, T3>` three.
//
// Two handlers are equal when they have the same receiver and the same operation, even when
// made separately:  MyAction<float>::Bind<&LoadPanel::ShowProgress>(panel)  equals another
// made the same way, which is what removal relies on. A closure (From) equals only itself and
// its copies.
//
// Lifetime rule: a handler holds its receiver by plain pointer. Receivers that live for the
// whole run (managers, panels, the character) may subscribe freely; anything shorter-lived
// must remove its handlers before it dies (see ScopedEvent).
template <class... Args>
class MyAction {
public:
    using Invoke = void (*)(void* receiver, Args... args);

    struct Handler {
        Invoke invoke = nullptr;
        void* receiver = nullptr;
        const void* operation = nullptr;
        std::shared_ptr<void> closure;  // owns the state of a closure handler

        bool operator==(const Handler& other) const {
            return receiver == other.receiver && operation == other.operation;
        }
    };

    MyAction() = default;

    template <auto Method, class Receiver>
    static MyAction Bind(Receiver* receiver) {
        Handler handler;
        handler.invoke = [](void* target, Args... args) {
            (static_cast<Receiver*>(target)->*Method)(args...);
        };
        handler.receiver = receiver;
        handler.operation = &OperationTag<Method>::id;
        return MyAction(std::move(handler));
    }

    template <class Function>
    static MyAction From(Function&& function) {
        using Stored = std::decay_t<Function>;
        auto state = std::make_shared<Stored>(std::forward<Function>(function));
        Handler handler;
        handler.invoke = [](void* target, Args... args) {
            (*static_cast<Stored*>(target))(args...);
        };
        handler.receiver = state.get();
        handler.operation = state.get();
        handler.closure = std::move(state);
        return MyAction(std::move(handler));
    }

    void operator()(Args... args) const {
        for (const Handler& handler : m_handlers) handler.invoke(handler.receiver, args...);
    }

    explicit operator bool() const { return !m_handlers.empty(); }
    bool operator==(const MyAction& other) const { return m_handlers == other.m_handlers; }

    // Appends all of `other`'s handlers, in order.
    void Append(const MyAction& other) {
        m_handlers.insert(m_handlers.end(), other.m_handlers.begin(), other.m_handlers.end());
    }
    // Where the last run of handlers equal to `other`'s starts, if there is one.
    std::optional<std::size_t> LastRunOf(const MyAction& other) const {
        const std::size_t n = other.m_handlers.size();
        if (n == 0 || n > m_handlers.size()) return std::nullopt;
        for (std::size_t start = m_handlers.size() - n + 1; start-- > 0;) {
            if (std::equal(other.m_handlers.begin(), other.m_handlers.end(),
                           m_handlers.begin() + static_cast<std::ptrdiff_t>(start))) {
                return start;
            }
        }
        return std::nullopt;
    }
    // Removes the last run of handlers equal to `other`'s; no change when there is none.
    bool RemoveLast(const MyAction& other) {
        const std::optional<std::size_t> start = LastRunOf(other);
        if (!start) return false;
        const auto first = m_handlers.begin() + static_cast<std::ptrdiff_t>(*start);
        m_handlers.erase(first, first + static_cast<std::ptrdiff_t>(other.m_handlers.size()));
        return true;
    }

    const std::vector<Handler>& Handlers() const { return m_handlers; }

private:
    template <auto Method>
    struct OperationTag {
        static constexpr char id = 0;
    };

    explicit MyAction(Handler handler) { m_handlers.push_back(std::move(handler)); }

    std::vector<Handler> m_handlers;
};
