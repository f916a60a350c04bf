#pragma once

#include <jni.h>

#include <string>
#include <string_view>

// Text crossing the bridge. The game speaks UTF-8; Java strings are UTF-16, and the JNI's own
// "UTF" functions use a modified UTF-8 that differs for NUL and for everything outside the
// basic plane (emoji). So strings are built from UTF-16 we encode ourselves, and read back as
// UTF-16 that we decode ourselves. Broken input in either direction becomes U+FFFD instead of
// failing: a garbled character is better than a lost reward message.
namespace platform {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// For names handed to FindClass, GetFieldID and GetMethodID, which insist on modified UTF-8.
std::string Utf8ToModifiedUtf8(std::string_view utf8);

// A new local reference to a Java string holding `utf8`, or null with a Java exception pending.
jstring NewJavaString(JNIEnv* env, std::string_view utf8);
// A null Java string reads as empty.
std::string JavaStringToUtf8(JNIEnv* env, jstring text);

}  // namespace platform
