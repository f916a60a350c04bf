#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/EventType.h"
#include "core/GameError.h"
#include "core/MyAction.h"

// The bus: one class-level table per payload signature. EventSystem<> serves events without
// payload, EventSystem<T> those with one value, EventSystem<T1, T2, T3> those with three;
// every distinct signature is a table of its own.
//
// A raise calls the handlers of the list as it was when the raise began. The list is shared
// with the raise rather than copied: adding or removing while a raise is under way makes a
// new list, so an ordinary raise neither copies nor allocates.
template <class... Args>
class EventSystem {
public:
    using Action = MyAction<Args...>;

    static void Init() {
        if (m_isInit) Clear();
        m_eventDic.emplace();
        m_isInit = true;
    }

    static void AddEvent(EventType type, const Action& action) {
        if (!m_isInit) Init();
        Slot& slot = SlotOf(type);
        slot.present = true;
        slot.list.Writable().Append(action);
    }

    static void RemoveEvent(EventType type, const Action& myAction) {
        if (!m_isInit) Init();
        Slot& slot = SlotOf(type);
        if (!slot.present) throw GameError("error!");
        if (!slot.list.Contains(myAction)) return;
        slot.list.Writable().RemoveLast(myAction);
    }

    static void CallEvent(EventType type, Args... args) {
        if (!m_isInit) [[unlikely]]
            Init();
        const SharedList snapshot = SlotOf(type).list;
        const Action* action = snapshot.Find();
        if (!action) return;
        const auto& handlers = action->Handlers();
        const auto* handler = handlers.data();
        for (const auto* end = handler + handlers.size(); handler != end; ++handler) {
            handler->invoke(handler->receiver, args...);
        }
    }

    static void Clear() {
        if (!m_isInit) return;
        m_eventDic.reset();
        m_isInit = false;
    }

    static bool IsInit() { return m_isInit; }
    static bool HasKey(EventType type) { return m_isInit && SlotOf(type).present; }
    static std::size_t HandlerCount(EventType type) {
        return HasKey(type) ? SlotOf(type).list.Get().Handlers().size() : 0;
    }

private:
    // A handler list shared between the table and the raises in progress, with a plain
    // (single-threaded) count: the bus only ever runs on the main thread.
    class SharedList {
    public:
        SharedList() = default;
        SharedList(const SharedList& other) : m_block(other.m_block) { Retain(); }
        SharedList& operator=(const SharedList& other) {
            if (this != &other) {
                Release();
                m_block = other.m_block;
                Retain();
            }
            return *this;
        }
        ~SharedList() { Release(); }

        const Action& Get() const { return m_block ? m_block->action : Empty(); }
        // The list, or null when nothing was ever added (no static empty list to look up on
        // the raise path).
        const Action* Find() const { return m_block ? &m_block->action : nullptr; }
        bool Contains(const Action& action) const {
            const auto& handlers = Get().Handlers();
            for (const auto& wanted : action.Handlers()) {
                if (std::find(handlers.begin(), handlers.end(), wanted) == handlers.end())
                    return false;
            }
            return !action.Handlers().empty();
        }
        // The list to change: a fresh copy whenever a raise still walks the current one.
        Action& Writable() {
            if (!m_block) {
                m_block = new Block{};
            } else if (m_block->references > 1) {
                Block* copy = new Block{m_block->action, 1};
                Release();
                m_block = copy;
            }
            return m_block->action;
        }

    private:
        struct Block {
            Action action;
            int references = 1;
        };
        static const Action& Empty() {
            static const Action empty;
            return empty;
        }
        void Retain() {
            if (m_block) ++m_block->references;
        }
        void Release() {
            if (m_block && --m_block->references == 0) delete m_block;
            m_block = nullptr;
        }
        Block* m_block = nullptr;
    };

    struct Slot {
        bool present = false;
        SharedList list;
    };
    using Table = std::array<Slot, kEventTypeCount>;

    static Slot& SlotOf(EventType type) { return (*m_eventDic)[static_cast<std::size_t>(type)]; }

    static inline std::optional<Table> m_eventDic;
    static inline bool m_isInit = false;
};
