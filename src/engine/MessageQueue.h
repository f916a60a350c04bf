#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A message from the Android side: which scene object, which of its operations, one string.
struct InboundMessage {
    std::string objectName;
    std::string operation;
    std::string text;
    bool operator==(const InboundMessage&) const = default;
};

// Messages may be posted from any thread (a JNI callback arrives on the Java side's thread);
// they are delivered on the main thread at the start of the next frame, in posting order.
class MessageQueue {
public:
    void Post(InboundMessage message);
    // Takes everything posted so far; the caller delivers it.
    std::vector<InboundMessage> TakeAll();
    std::size_t Pending() const;

private:
    mutable std::mutex m_mutex;
    std::deque<InboundMessage> m_messages;
};

}  // namespace engine
