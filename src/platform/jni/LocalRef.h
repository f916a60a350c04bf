#pragma once

#include <jni.h>

#include <utility>

namespace platform {

// Owns one JNI local reference and deletes it when it goes out of scope. Local references
// are only freed by the VM when the native frame returns to Java; the game's thread never
// does, so every reference we make on it has to be deleted by hand, on every path.
template <typename T>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : m_env(env), m_ref(ref) {}
    ~LocalRef() { Reset(); }

    LocalRef(LocalRef&& other) noexcept
        : m_env(other.m_env), m_ref(std::exchange(other.m_ref, nullptr)) {}
    LocalRef& operator=(LocalRef&& other) noexcept {
        if (this != &other) {
            Reset();
            m_env = other.m_env;
            m_ref = std::exchange(other.m_ref, nullptr);
        }
        return *this;
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;

    T get() const { return m_ref; }
    explicit operator bool() const { return m_ref != nullptr; }

    void Reset() {
        // DeleteLocalRef is one of the few calls allowed while a Java exception is pending.
        if (m_ref != nullptr) m_env->DeleteLocalRef(m_ref);
        m_ref = nullptr;
    }

private:
    JNIEnv* m_env = nullptr;
    T m_ref = nullptr;
};

}  // namespace platform
