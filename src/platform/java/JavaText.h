#pragma once
// Text between the game (UTF-8) and Java (UTF-16). JNI's own "UTF" functions use a modified
// UTF-8 that differs for U+0000 and for characters outside the basic plane (an emoji in a shared
// text), so strings cross as UTF-16. Malformed input becomes U+FFFD rather than failing.
#include <string>
#include <string_view>

namespace grel {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace grel
