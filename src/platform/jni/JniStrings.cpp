#include "platform/jni/JniStrings.h"

#include "engine/Utf8.h"

namespace platform {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // One replacement for the broken start of a sequence; the byte that broke it is read
        // again on its own.
        const engine::Utf8::Step step = engine::Utf8::Next(utf8, i);
        AppendUtf16(out, step.codePoint.value_or(kReplacement));
        i += step.length;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    out.reserve(utf16.size() * 3);
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char16_t unit = utf16[i];
        if (IsHighSurrogate(unit) && i + 1 < utf16.size() && IsLowSurrogate(utf16[i + 1])) {
            const char32_t cp = 0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            engine::Utf8::Append(out, cp);
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            engine::Utf8::Append(out, kReplacement);
        } else {
            engine::Utf8::Append(out, unit);
        }
    }
    return out;
}

std::string Utf8ToModifiedUtf8(std::string_view utf8) {
    // Modified UTF-8 is UTF-8 applied to each UTF-16 unit on its own, with NUL as two bytes.
    std::string out;
    out.reserve(utf8.size());
    for (const char16_t unit : Utf8ToUtf16(utf8)) {
        if (unit == 0) {
            out += "\xC0\x80";
        } else {
            engine::Utf8::Append(out, unit);
        }
    }
    return out;
}

jstring NewJavaString(JNIEnv* env, std::string_view utf8) {
    const std::u16string utf16 = Utf8ToUtf16(utf8);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()),
                          static_cast<jsize>(utf16.size()));
}

std::string JavaStringToUtf8(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    // GetStringRegion copies into our buffer, so there is nothing to release afterwards.
    const jsize length = env->GetStringLength(text);
    std::u16string utf16(static_cast<std::size_t>(length), u'\0');
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(utf16.data()));
    return Utf16ToUtf8(utf16);
}

}  // namespace platform
