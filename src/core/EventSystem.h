#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "core/EventTables.h"
#include "core/EventType.h"
#include "core/GameError.h"
#include "core/MyAction.h"

// The bus: one class-level table per payload signature. EventSystem<> serves events without
// payload, EventSystem<T> those with one value, EventSystem<T1, T2, T3> those with three;
// every distinct signature is a table of its own.
//
// A raise calls the handlers of the list as it was when the raise began. Nothing is copied
// for that: while a raise of this table is under way, adding or removing builds a new list
// and keeps the old one until the outermost raise has returned. So an ordinary raise neither
// copies nor allocates, and it writes nothing but the raise depth.
template <class... Args>
class EventSystem {
public:
    using Action = MyAction<Args...>;

    static void Init() {
        if (m_isInit) Clear();
        m_isInit = true;
        EventTables::Register(&EventSystem::Clear);
    }

    static void AddEvent(EventType type, const Action& action) {
        if (!m_isInit) Init();
        Slot& slot = SlotOf(type);
        slot.present = true;
        Writable(slot).action.Append(action);
        Refresh(slot);
    }

    static void RemoveEvent(EventType type, const Action& myAction) {
        if (!m_isInit) Init();
        Slot& slot = SlotOf(type);
        if (!slot.present) throw GameError("error!");
        // Nothing to remove, nothing to copy.
        if (!slot.handlers || !slot.handlers->action.LastRunOf(myAction)) return;
        Writable(slot).action.RemoveLast(myAction);
        Refresh(slot);
    }

    static void CallEvent(EventType type, Args... args) {
        const Slot& slot = SlotOf(type);
        const Call* handler = slot.first;
        const Call* const end = slot.end;
        // Most events have one handler. Once it is called nothing of the list is read again,
        // so it needs no protecting from what the handler changes, unless the list owns the
        // handler's state (a closure that removes itself would free itself).
        if (slot.plainSole) [[likely]] {
            handler->invoke(handler->receiver, args...);
            return;
        }
        // A table that is not initialised holds no handlers, so this is the only place that
        // needs to ask: the raise path of an event with handlers does not.
        if (handler == end) [[unlikely]] {
            if (!m_isInit) Init();
            return;
        }
        const RaiseScope raising;
        do {
            handler->invoke(handler->receiver, args...);
        } while (++handler != end);
    }

    static void Clear() {
        if (!m_isInit) return;
        for (Slot& slot : m_eventDic) {
            // A raise still walking one of the lists (a handler cleared the table) keeps it.
            if (slot.handlers && Raising()) Retire(std::move(slot.handlers));
            slot = Slot{};
        }
        m_isInit = false;
    }

    static bool IsInit() { return m_isInit; }
    static bool HasKey(EventType type) { return m_isInit && SlotOf(type).present; }
    static std::size_t HandlerCount(EventType type) {
        if (!HasKey(type)) return 0;
        const List* list = SlotOf(type).handlers.get();
        return list ? list->calls.size() : 0;
    }

private:
    // What a raise needs of a handler, packed: a raise walks these as a plain loop would.
    struct Call {
        typename Action::Invoke invoke = nullptr;
        void* receiver = nullptr;
    };
    // The handlers as the bus keeps them (they own the state of closures), and their calls.
    struct List {
        Action action;
        std::vector<Call> calls;
    };
    // What a raise reads comes first, on one cache line (32 bytes a slot).
    struct alignas(32) Slot {
        // The list's calls, read where the slot is: a raise follows one pointer fewer.
        const Call* first = nullptr;
        const Call* end = nullptr;
        bool plainSole = false;  // one handler, whose state the list does not own
        bool present = false;
        // Null until the first handler is added.
        std::unique_ptr<List> handlers;
    };
    using Table = std::array<Slot, kEventTypeCount>;

    // Counts the raises of this table under way, and says whether lists were retired in
    // them, in one number (kOneRaise a raise, plus kRetired). A raise adds kOneRaise before
    // its handlers and takes it away after them, holding no copy of the number while they
    // run (one register fewer across the calls); the word that lists were retired stays in
    // the number until the outermost raise ends and lets them go.
    static constexpr int kRetired = 1;
    static constexpr int kOneRaise = 2;
    class RaiseScope {
    public:
        RaiseScope() { m_raising += kOneRaise; }
        ~RaiseScope() {
            m_raising -= kOneRaise;
            if (m_raising & kRetired) [[unlikely]]
                Retired();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;
    };

    static Slot& SlotOf(EventType type) {
        const auto index = static_cast<std::size_t>(type);
        assert(index < kEventTypeCount && "not an EventType");
        return m_eventDic[index];
    }
    static bool Raising() { return m_raising >= kOneRaise; }
    static void Retire(std::unique_ptr<List> walked) {
        m_retired.push_back(std::move(walked));
        m_raising |= kRetired;
    }
    // A raise in which lists were retired has ended: the outermost lets them go, any other
    // leaves them to the raise around it.
    static void Retired() noexcept {
        if (Raising()) return;
        // Not raising any more before the lists go: whatever their closures' ends do to the
        // table is done as outside a raise.
        m_raising = 0;
        m_retired.clear();
    }

    static void Refresh(Slot& slot) {
        const auto& handlers = slot.handlers->action.Handlers();
        std::vector<Call>& calls = slot.handlers->calls;
        calls.clear();
        for (const auto& handler : handlers)
            calls.push_back(Call{handler.invoke, handler.receiver});
        slot.first = calls.data();
        slot.end = calls.data() + calls.size();
        slot.plainSole = calls.size() == 1 && !handlers.front().closure;
    }

    // The slot's list, ready to be changed. While a raise may be walking it, the slot gets a
    // copy and the walked list is kept until the outermost raise has returned.
    static List& Writable(Slot& slot) {
        if (!slot.handlers) {
            slot.handlers = std::make_unique<List>();
        } else if (Raising()) {
            auto copy = std::make_unique<List>(*slot.handlers);
            Retire(std::exchange(slot.handlers, std::move(copy)));
        }
        return *slot.handlers;
    }

    // Empty while the table is not initialised: Clear empties every slot.
    static inline Table m_eventDic{};
    static inline bool m_isInit = false;
    static inline int m_raising = 0;
    static inline std::vector<std::unique_ptr<List>> m_retired;
};
