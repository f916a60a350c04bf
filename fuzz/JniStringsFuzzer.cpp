// The text that crosses the Java bridge: any bytes out to Java's UTF-16 and back, and any
// UTF-16 from Java into the game's UTF-8. Broken input becomes U+FFFD, never a crash, and
// what is well formed comes back exactly.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/Utf8.h"
#include "platform/jni/JniStrings.h"

namespace {

bool HasLoneSurrogate(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                ++i;
                continue;
            }
            return true;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::Utf16ToUtf8;
    using platform::Utf8ToUtf16;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // Out to Java: the UTF-16 made is the UTF-16 of well-formed UTF-8, so it survives a
    // second trip unchanged; UTF-8 that was well formed comes back as it was.
    const std::u16string out = Utf8ToUtf16(bytes);
    Require(!HasLoneSurrogate(out), "UTF-8 made a lone surrogate");
    const std::string back = Utf16ToUtf8(out);
    Require(engine::Utf8::IsValid(back), "UTF-16 came back as broken UTF-8");
    Require(Utf8ToUtf16(back) == out, "a second trip changed the text");
    if (engine::Utf8::IsValid(bytes)) Require(back == bytes, "well-formed UTF-8 changed");
    Require(platform::Utf8ToModifiedUtf8(bytes).find('\0') == std::string::npos,
            "modified UTF-8 holds a NUL byte");

    // In from Java: any UTF-16 units become well-formed UTF-8; without lone surrogates they
    // make the trip back exactly.
    std::u16string in(size / 2, u'\0');
    for (std::size_t i = 0; i < in.size(); ++i) {
        in[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    const std::string game = Utf16ToUtf8(in);
    Require(engine::Utf8::IsValid(game), "UTF-16 became broken UTF-8");
    if (!HasLoneSurrogate(in)) Require(Utf8ToUtf16(game) == in, "UTF-16 did not come back");
    return 0;
}
