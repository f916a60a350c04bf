/*
 * Passes coroutines to the current engine and keeps message handlers by operation name.
 */
#include "engine/Behaviour.h"

#include "engine/Engine.h"

namespace engine {

void Behaviour::StartCoroutine(Routine routine) {
    Engine::Current().StartRoutine(*this, std::move(routine));
}

void Behaviour::RegisterMessage(std::string operation, MessageHandler handler) {
    // Registering the same operation again replaces its handler.
    m_messages[std::move(operation)] = std::move(handler);
}

const Behaviour::MessageHandler* Behaviour::FindMessage(const std::string& operation) const {
    auto it = m_messages.find(operation);
    return it == m_messages.end() ? nullptr : &it->second;
}

}  // namespace engine
