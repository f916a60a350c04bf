#pragma once

#include <jni.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/JavaBridge.h"

// The one Java VM of a test process, made on first use with the test classes on its class
// path and with -Xcheck:jni, whose complaints (a call made with an exception pending) the tests
// read back from the VM's output.
class TestJvm {
public:
    static JavaVM* Vm();
    // The main thread's env; the VM is created by this thread.
    static JNIEnv* Env();

    // Everything the VM has printed so far.
    static std::string Output();

    // How many JNI local references the VM's threads hold right now, counted from the VM's own
    // roots. -Xcheck:jni no longer says when a frame holds more than it reserved (later JDK 17
    // updates dropped that warning), so a leak is seen by counting instead.
    static int LiveLocalReferences();

    // Calls a static void method of a test class (a dotted name); a Java exception becomes a
    // test failure and is cleared.
    static void CallStatic(const char* className, const char* method, const char* signature,
                           std::initializer_list<jvalue> args = {});
    static int CallStaticInt(const char* className, const char* method, const char* signature,
                             std::initializer_list<jvalue> args = {});

    // What the test activity received since the last take.
    static std::vector<engine::JavaCall> TakeActivityCalls();
};

inline jvalue JObject(jobject object) {
    jvalue value;
    value.l = object;
    return value;
}
