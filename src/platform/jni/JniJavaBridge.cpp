#include "platform/jni/JniJavaBridge.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/Android.h"
#include "platform/jni/JniStrings.h"
#include "platform/jni/LocalRef.h"

namespace platform {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;  // what every Android version offers

// Detaches a thread that we attached, when that thread ends: an attached thread that exits
// without detaching stays on the VM's books and can keep it from shutting down.
class ThreadAttachment {
public:
    ~ThreadAttachment() {
        if (m_vm != nullptr) m_vm->DetachCurrentThread();
    }
    void Remember(JavaVM* vm) { m_vm = vm; }

private:
    JavaVM* m_vm = nullptr;
};

thread_local ThreadAttachment t_attachment;

// Clears the pending Java exception and describes it ("java.lang.NoSuchMethodError: ...").
// Describing it takes Java calls of its own, any of which may fail in turn; then we make do
// with less rather than leave anything pending.
std::string TakePendingException(JNIEnv* env) {
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    if (!thrown) return {};
    LocalRef<jclass> throwable(env, env->FindClass("java/lang/Throwable"));
    if (env->ExceptionCheck() || !throwable) {
        env->ExceptionClear();
        return "a Java exception";
    }
    const jmethodID toString =
        env->GetMethodID(throwable.get(), "toString", "()Ljava/lang/String;");
    if (env->ExceptionCheck() || toString == nullptr) {
        env->ExceptionClear();
        return "a Java exception";
    }
    LocalRef<jstring> text(env,
                           static_cast<jstring>(env->CallObjectMethod(thrown.get(), toString)));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "a Java exception";
    }
    return JavaStringToUtf8(env, text.get());
}

[[noreturn]] void Fail(JNIEnv* env, std::string what) {
    const std::string cause = TakePendingException(env);
    if (!cause.empty()) what += " (" + cause + ")";
    throw engine::JavaException("Java bridge: " + what);
}

// After every JNI step: a pending exception or a null result is that step's failure.
void Check(JNIEnv* env, bool ok, std::string_view step, std::string_view subject) {
    if (ok && !env->ExceptionCheck()) return;
    Fail(env, std::string(step) + " " + std::string(subject));
}

std::string MethodSignature(std::size_t stringCount) {
    std::string signature = "(";
    for (std::size_t i = 0; i < stringCount; ++i) signature += "Ljava/lang/String;";
    return signature + ")V";
}

// TapdashNative.sendMessage: the Android side's answer, from whatever Java thread it likes.
// The engine delivers it on the main thread at the start of the next frame.
void JNICALL SendMessage(JNIEnv* env, jclass, jstring objectName, jstring operation, jstring text) {
    // A C++ exception must not unwind through the VM's frames; hand it to Java instead.
    try {
        engine::Android::Messages().Post({JavaStringToUtf8(env, objectName),
                                          JavaStringToUtf8(env, operation),
                                          JavaStringToUtf8(env, text)});
    } catch (const std::exception& error) {
        LocalRef<jclass> runtimeError(env, env->FindClass("java/lang/RuntimeException"));
        if (runtimeError) env->ThrowNew(runtimeError.get(), error.what());
    }
}

}  // namespace

JniJavaBridge::JniJavaBridge(JavaVM* vm, std::string_view playerClass,
                             std::string_view activityField, std::string_view activityFieldType)
    : m_vm(vm),
      m_playerClass(playerClass),
      m_classPath(Utf8ToModifiedUtf8(playerClass)),
      m_fieldName(Utf8ToModifiedUtf8(activityField)),
      m_fieldType(Utf8ToModifiedUtf8(activityFieldType)) {
    std::replace(m_classPath.begin(), m_classPath.end(), '.', '/');
}

JNIEnv* JniJavaBridge::EnvForThisThread() const {
    if (m_vm == nullptr) throw engine::JavaException("Java bridge: no Java VM");
    JNIEnv* env = nullptr;
    const jint state = m_vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) throw engine::JavaException("Java bridge: JNI 1.6 unavailable");

    JavaVMAttachArgs attachArgs{kJniVersion, const_cast<char*>("tapdash"), nullptr};
#ifdef __ANDROID__
    const jint attached = m_vm->AttachCurrentThread(&env, &attachArgs);
#else
    const jint attached = m_vm->AttachCurrentThread(reinterpret_cast<void**>(&env), &attachArgs);
#endif
    if (attached != JNI_OK || env == nullptr) {
        throw engine::JavaException("Java bridge: cannot attach this thread to the Java VM");
    }
    t_attachment.Remember(m_vm);
    return env;
}

void JniJavaBridge::CallActivity(std::string_view method, const std::vector<std::string>& args) {
    JNIEnv* env = EnvForThisThread();
    // JNI calls with an exception pending are undefined; whoever left it, it is not ours to
    // keep.
    if (env->ExceptionCheck()) Fail(env, "an earlier Java exception was still pending");
    // The class, the activity, its class and one string per argument are alive at once.
    Check(env, env->EnsureLocalCapacity(static_cast<jint>(args.size() + 4)) == JNI_OK,
          "cannot reserve local references for", method);

    // Declared in the order of lookup, so the references are released in reverse: the
    // strings, the activity (with its class), then the player class.
    LocalRef<jclass> playerClass(env, env->FindClass(m_classPath.c_str()));
    Check(env, static_cast<bool>(playerClass), "no player class", m_playerClass);

    const jfieldID field =
        env->GetStaticFieldID(playerClass.get(), m_fieldName.c_str(), m_fieldType.c_str());
    Check(env, field != nullptr, "no activity field", m_fieldName);

    LocalRef<jobject> activity(env, env->GetStaticObjectField(playerClass.get(), field));
    Check(env, static_cast<bool>(activity), "no current activity in", m_fieldName);

    LocalRef<jclass> activityClass(env, env->GetObjectClass(activity.get()));
    Check(env, static_cast<bool>(activityClass), "no class for the activity of", method);

    const std::string methodName = Utf8ToModifiedUtf8(method);
    const std::string signature = MethodSignature(args.size());
    const jmethodID methodId =
        env->GetMethodID(activityClass.get(), methodName.c_str(), signature.c_str());
    Check(env, methodId != nullptr, "the activity has no method", std::string(method) + signature);

    std::vector<LocalRef<jstring>> strings;
    strings.reserve(args.size());
    std::vector<jvalue> values(std::max<std::size_t>(args.size(), 1));
    for (std::size_t i = 0; i < args.size(); ++i) {
        strings.emplace_back(env, NewJavaString(env, args[i]));
        Check(env, static_cast<bool>(strings.back()), "cannot make a string argument for", method);
        values[i].l = strings.back().get();
    }

    env->CallVoidMethodA(activity.get(), methodId, values.data());
    Check(env, true, "the activity's method threw:", method);
}

void JniJavaBridge::RegisterNatives(JNIEnv* env, std::string_view nativeClass) {
    std::string classPath = Utf8ToModifiedUtf8(nativeClass);
    std::replace(classPath.begin(), classPath.end(), '.', '/');
    LocalRef<jclass> target(env, env->FindClass(classPath.c_str()));
    Check(env, static_cast<bool>(target), "no native class", nativeClass);

    const JNINativeMethod methods[] = {
        {const_cast<char*>("sendMessage"),
         const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&SendMessage)},
    };
    Check(env,
          env->RegisterNatives(target.get(), methods, static_cast<jint>(std::size(methods))) ==
              JNI_OK,
          "cannot register the native methods of", nativeClass);
}

}  // namespace platform
