// The entry point the VM calls when the Android app loads our shared library
// (System.loadLibrary). It lives in a file of its own because only that library may export
// it: the desktop test program starts its own VM and wires the bridge by hand, and a second
// JNI_OnLoad there would be called by any System.load of an unrelated library.
#include <jni.h>

#include <exception>
#include <memory>

#include "engine/Android.h"
#include "engine/Log.h"
#include "platform/jni/JniJavaBridge.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    // Nothing may unwind into the VM's frames, so every failure ends here, said once.
    try {
        platform::JniJavaBridge::RegisterNatives(env);
        engine::Android::SetBridge(std::make_shared<platform::JniJavaBridge>(vm));
    } catch (const std::exception& error) {
        engine::Log::Problem(error.what());
        return JNI_ERR;
    }
    return JNI_VERSION_1_6;
}
