#pragma once

#include <memory>

#include "engine/JavaBridge.h"
#include "engine/MessageQueue.h"
#include "engine/RecordingJavaBridge.h"

namespace engine {

// Where the game reaches the Android side: the bridge for calls out, the queue for answers
// in. The platform installs a real bridge (JNI, or the desktop stand-in); until it does, a
// recording bridge takes the calls, which is what tests and the headless driver want.
class Android {
public:
    static JavaBridge& Bridge();
    static void SetBridge(std::shared_ptr<JavaBridge> bridge);
    // The recording bridge when one is installed (the default), else null.
    static RecordingJavaBridge* Recorder();

    static MessageQueue& Messages();
};

}  // namespace engine
