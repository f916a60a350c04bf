#include "engine/Android.h"

namespace engine {
namespace {

std::shared_ptr<JavaBridge>& CurrentBridge() {
    static std::shared_ptr<JavaBridge> bridge = std::make_shared<RecordingJavaBridge>();
    return bridge;
}

}  // namespace

JavaBridge& Android::Bridge() {
    return *CurrentBridge();
}

void Android::SetBridge(std::shared_ptr<JavaBridge> bridge) {
    CurrentBridge() = bridge ? std::move(bridge) : std::make_shared<RecordingJavaBridge>();
}

RecordingJavaBridge* Android::Recorder() {
    return dynamic_cast<RecordingJavaBridge*>(CurrentBridge().get());
}

MessageQueue& Android::Messages() {
    // Never destroyed: a Java thread may still post, and an engine held in a static may still
    // drain it, while the process is running its exit handlers.
    static auto* queue = new MessageQueue;
    return *queue;
}

}  // namespace engine
