/*
 * Runs a Java VM inside the test process and calls static Java methods on it through JNI, turning
 * Java exceptions into GoogleTest failures. The first use of TheJvm creates the VM and keeps the
 * env of the thread that did so; since a JNIEnv belongs to one thread, the calls here must come
 * from that same thread. What the VM prints is gathered by CaptureOutput under a mutex and handed
 * out by Output. A separate JVMTI environment, also made on first use, counts local references.
 */
#include "TestJvm.h"

#include <gtest/gtest.h>
#include <jvmti.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <mutex>

#include "platform/jni/JniStrings.h"
#include "platform/jni/LocalRef.h"

using platform::JavaStringToUtf8;
using platform::LocalRef;

namespace {

std::mutex g_outputMutex;
// Only ever appended to, so a test that wants just the new text has to remember the earlier
// length.
std::string g_output;

// The VM's own printing (warnings of -Xcheck:jni included) comes through here, from any of
// its threads. It is kept for the tests and passed on so a person sees it too.
jint JNICALL CaptureOutput(FILE* stream, const char* format, va_list args) {
    va_list copy;
    // Formatting uses up a va_list, and args is needed whole for the vfprintf below.
    va_copy(copy, args);
    char buffer[4096];
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    // A negative length is a formatting error; neither that nor an empty text is kept.
    if (length > 0) {
        std::lock_guard lock(g_outputMutex);
        // vsnprintf returns the length the full text would have had. For 5000 characters the
        // buffer holds 4095 and a terminator, so the length is capped at 4095; the stream still
        // gets the whole text.
        g_output.append(buffer,
                        std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
    }
    return std::vfprintf(stream, format, args);
}

struct Jvm {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;

    Jvm() {
        // The option below holds only a pointer into this string, so it must stay alive until
        // JNI_CreateJavaVM returns.
        std::string classPath = std::string("-Djava.class.path=") + TAPDASH_JNI_TEST_JAR;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            // The test process keeps its signals; the VM only needs its own internal ones.
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureOutput)},
        };
        JavaVMInitArgs init{};
        init.version = JNI_VERSION_1_8;
        init.nOptions = static_cast<jint>(std::size(options));
        init.options = options;
        // An unknown option makes creation fail, so the tests cannot run with the JNI checks
        // silently left out.
        init.ignoreUnrecognized = JNI_FALSE;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &init) != JNI_OK) {
            std::fprintf(stderr, "cannot create the test Java VM\n");
            std::abort();
        }
    }
};

// Never destroyed: a VM cannot be made again in the same process, and tearing it down at exit
// only races the VM's own threads.
Jvm& TheJvm() {
    static Jvm* jvm = new Jvm();
    return *jvm;
}

// Fails the current test with the pending Java exception, if any, and clears it.
bool ReportJavaException(JNIEnv* env, const char* what) {
    // Callers must return when this gives true before it or let it clear the exception, as most
    // JNI functions may not be called with one pending.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();  // prints and clears
    ADD_FAILURE() << "Java exception in " << what;
    return true;
}

// Counts the roots that are JNI local references and follows nothing further: the heap itself
// is not walked, only its roots are reported.
jint JNICALL CountLocalRoot(jvmtiHeapReferenceKind kind, const jvmtiHeapReferenceInfo*, jlong,
                            jlong, jlong, jlong*, jlong*, jint, void* count) {
    // count is the address of the counter that LiveLocalReferences passes as user data.
    if (kind == JVMTI_HEAP_REFERENCE_JNI_LOCAL) ++*static_cast<int*>(count);
    return 0;
}

jvmtiEnv* TheJvmti() {
    // Cached because each GetEnv call for a JVMTI version makes a new environment, and the
    // capability added below belongs to this one.
    static jvmtiEnv* jvmti = [] {
        jvmtiEnv* made = nullptr;
        if (TheJvm().vm->GetEnv(reinterpret_cast<void**>(&made), JVMTI_VERSION_1_2) != JNI_OK) {
            std::fprintf(stderr, "the test Java VM offers no JVMTI\n");
            std::abort();
        }
        jvmtiCapabilities wanted{};
        wanted.can_tag_objects = 1;  // what FollowReferences needs
        if (made->AddCapabilities(&wanted) != JVMTI_ERROR_NONE) {
            std::fprintf(stderr, "the test Java VM cannot follow references\n");
            std::abort();
        }
        return made;
    }();
    return jvmti;
}

// JNI wants slashes, so com.tapdash.test.TestActivity becomes com/tapdash/test/TestActivity. An
// unknown class gives null with a Java exception pending, which the callers report straight after.
jclass FindTestClass(JNIEnv* env, const char* className) {
    std::string path = className;
    for (char& c : path)
        if (c == '.') c = '/';
    return env->FindClass(path.c_str());
}

}  // namespace

JavaVM* TestJvm::Vm() {
    return TheJvm().vm;
}

JNIEnv* TestJvm::Env() {
    return TheJvm().env;
}

std::string TestJvm::Output() {
    std::lock_guard lock(g_outputMutex);
    return g_output;
}

int TestJvm::LiveLocalReferences() {
    jvmtiHeapCallbacks callbacks{};
    callbacks.heap_reference_callback = &CountLocalRoot;
    int count = 0;
    // No filter, class or starting object is given, so the walk begins at the heap roots.
    if (TheJvmti()->FollowReferences(0, nullptr, nullptr, &callbacks, &count) != JVMTI_ERROR_NONE) {
        ADD_FAILURE() << "the VM would not report its roots";
        // Cannot be mistaken for a count, since zero is a valid answer.
        return -1;
    }
    return count;
}

void TestJvm::CallStatic(const char* className, const char* method, const char* signature,
                         std::initializer_list<jvalue> args) {
    JNIEnv* env = Env();
    LocalRef<jclass> cls(env, FindTestClass(env, className));
    // Checked after each JNI step: a missing class must not reach the method lookup, nor a missing
    // method the call.
    if (ReportJavaException(env, className)) return;
    const jmethodID id = env->GetStaticMethodID(cls.get(), method, signature);
    if (ReportJavaException(env, method)) return;
    // The jvalue form reads as many arguments as the signature names, so args must match it in
    // number, order and type.
    env->CallStaticVoidMethodA(cls.get(), id, std::data(args));
    ReportJavaException(env, method);
}

int TestJvm::CallStaticInt(const char* className, const char* method, const char* signature,
                           std::initializer_list<jvalue> args) {
    JNIEnv* env = Env();
    LocalRef<jclass> cls(env, FindTestClass(env, className));
    if (ReportJavaException(env, className)) return -1;
    const jmethodID id = env->GetStaticMethodID(cls.get(), method, signature);
    if (ReportJavaException(env, method)) return -1;
    const jint result = env->CallStaticIntMethodA(cls.get(), id, std::data(args));
    // The result means nothing after an exception. A method may return -1 itself, so the recorded
    // failure is what tells the two apart.
    if (ReportJavaException(env, method)) return -1;
    return result;
}

// The Java side returns an array of string arrays, one for each call. The first string is the
// method's name and the rest are its arguments, so a row of three strings becomes a method with
// two args.
std::vector<engine::JavaCall> TestJvm::TakeActivityCalls() {
    JNIEnv* env = Env();
    LocalRef<jclass> cls(env, FindTestClass(env, "com.tapdash.test.TestActivity"));
    if (ReportJavaException(env, "TestActivity")) return {};
    const jmethodID take = env->GetStaticMethodID(cls.get(), "takeCalls", "()[[Ljava/lang/String;");
    if (ReportJavaException(env, "takeCalls")) return {};
    LocalRef<jobjectArray> calls(
        env, static_cast<jobjectArray>(env->CallStaticObjectMethod(cls.get(), take)));
    if (ReportJavaException(env, "takeCalls")) return {};

    std::vector<engine::JavaCall> result;
    const jsize count = env->GetArrayLength(calls.get());
    for (jsize i = 0; i < count; ++i) {
        LocalRef<jobjectArray> call(
            env, static_cast<jobjectArray>(env->GetObjectArrayElement(calls.get(), i)));
        const jsize parts = env->GetArrayLength(call.get());
        engine::JavaCall recorded;
        for (jsize j = 0; j < parts; ++j) {
            LocalRef<jstring> part(env,
                                   static_cast<jstring>(env->GetObjectArrayElement(call.get(), j)));
            std::string text = JavaStringToUtf8(env, part.get());
            if (j == 0) {
                recorded.method = std::move(text);
            } else {
                recorded.args.push_back(std::move(text));
            }
        }
        result.push_back(std::move(recorded));
    }
    // Catches an exception left by reading the arrays; the calls gathered are still returned, but
    // the test has failed.
    ReportJavaException(env, "reading the calls");
    return result;
}
