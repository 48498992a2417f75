/*
 * Checks the two text conversions between UTF-8 and UTF-16 against tables: valid text must survive
 * both directions, and broken text must turn into U+FFFD instead of failing.
 */
#include <gtest/gtest.h>

#include "platform/java/JavaText.h"

namespace grel {
namespace {

TEST(JavaTextTest, TextCrossesBetweenUtf8AndUtf16Unchanged) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  // The literal is split after \x9F because the following e is a hex digit and would join the
  // escape. The NUL case gives its length, or the string would stop at the NUL.
  const Case cases[] = {
      {"empty", "", u""},
      {"ascii", "Share Via", u"Share Via"},
      {"two bytes", "Gr\xC3\xBC\xC3\x9F" "e", u"Gr\u00FC\u00DFe"},
      {"three bytes", "\xE4\xB8\xAD\xE6\x96\x87", u"\u4E2D\u6587"},
      {"four bytes, a surrogate pair", "\xF0\x9F\x9A\x82", u"\U0001F682"},
      {"a NUL inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"the last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(JavaTextTest, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string utf16;
  };
  // Each bad byte gives its own U+FFFD, so a cut sequence of two bytes gives two.
  const Case cases[] = {
      {"a lone continuation byte", "a\x80" "b", u"a\uFFFDb"},
      {"a cut sequence", "a\xE4\xB8", u"a\uFFFD\uFFFD"},
      {"an overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"a surrogate written as UTF-8", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"a byte that starts nothing", "\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
  }
  // An unpaired surrogate is replaced alone; the x after it survives.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"x"), "\xEF\xBF\xBDx");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace grel
