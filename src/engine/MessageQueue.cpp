#include "engine/MessageQueue.h"

namespace engine {

void MessageQueue::Post(InboundMessage message) {
    std::lock_guard lock(m_mutex);
    m_messages.push_back(std::move(message));
}

std::vector<InboundMessage> MessageQueue::TakeAll() {
    std::lock_guard lock(m_mutex);
    std::vector<InboundMessage> taken(std::make_move_iterator(m_messages.begin()),
                                      std::make_move_iterator(m_messages.end()));
    m_messages.clear();
    return taken;
}

std::size_t MessageQueue::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_messages.size();
}

}  // namespace engine
