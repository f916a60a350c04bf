#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {

// A component with the lifecycle the game relies on: Awake once when created (or when its
// object first becomes active), Start once on its first frame before its first Update, and
// Update once per frame. None of them run while the object is inactive in the hierarchy.
class Behaviour : public Component {
public:
    using MessageHandler = std::function<void(const std::string& text)>;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    // The operating system is sending the application to the background (true) or back.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The operating system is ending the application (window closed, process told to end).
    virtual void OnApplicationQuit() {}
    // Its Update may change anything in any frame; a behaviour that knows when it changes
    // something (or that it never does by itself) says so, and a still screen can then sleep.
    double NextChangeIn(float /*timeScale*/) const override { return 0; }

    Behaviour* AsBehaviour() final { return this; }

    // Hands a routine to this behaviour's object; the engine resumes it once per frame, from
    // the next frame on, while the object is active, and drops it with the object.
    void StartCoroutine(Routine routine);

    // Only operations registered here can be reached by messages from the Android side.
    void RegisterMessage(std::string operation, MessageHandler handler);
    const MessageHandler* FindMessage(const std::string& operation) const;

    bool Awoken() const { return m_awoken; }
    bool Started() const { return m_started; }

private:
    friend class Engine;
    bool m_awoken = false;
    bool m_started = false;
    std::unordered_map<std::string, MessageHandler> m_messages;
};

}  // namespace engine
