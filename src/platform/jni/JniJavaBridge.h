#pragma once

#include <jni.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/JavaBridge.h"

namespace platform {

// The real Java bridge: calls void methods of the running Android activity through the JNI,
// and takes the Android side's answers (TapdashNative.sendMessage) into the engine's message
// queue. Every call looks the activity up afresh through the player class's static field, as
// the activity may be recreated at any time (rotation, returning from the background).
//
// Calls may come from any thread: a thread the VM does not know is attached on its first call
// and detached when it ends. Class lookup uses the class loader of the calling thread; on
// Android a thread attached from native code only sees system classes, so make the calls from
// the game's Java-started thread (or one that was attached by Java code).
class JniJavaBridge final : public engine::JavaBridge {
public:
    static constexpr std::string_view kPlayerClass = "com.tapdash.player.TapdashPlayer";
    static constexpr std::string_view kActivityField = "currentActivity";
    static constexpr std::string_view kActivityFieldType = "Landroid/app/Activity;";
    static constexpr std::string_view kNativeClass = "com.tapdash.player.TapdashNative";

    explicit JniJavaBridge(JavaVM* vm, std::string_view playerClass = kPlayerClass,
                           std::string_view activityField = kActivityField,
                           std::string_view activityFieldType = kActivityFieldType);

    // Calls the activity's `void method(String...)` with one string per argument. Throws
    // engine::JavaException naming the step that failed; no Java exception is left pending.
    void CallActivity(std::string_view method, const std::vector<std::string>& args) override;

    // Binds the native sendMessage(String objectName, String operation, String text) of the
    // given class, whose messages go to engine::Android::Messages(). Call once when the library
    // is loaded, with the loading thread's env. Throws engine::JavaException on failure.
    static void RegisterNatives(JNIEnv* env, std::string_view nativeClass = kNativeClass);

private:
    JNIEnv* EnvForThisThread() const;

    JavaVM* m_vm;
    std::string m_playerClass;  // as given, for messages
    std::string m_classPath;    // slash-separated, modified UTF-8, for FindClass
    std::string m_fieldName;
    std::string m_fieldType;
};

}  // namespace platform
