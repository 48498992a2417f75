// The floating-point stand-ins for std::from_chars and std::to_chars (used where the standard
// library lacks them) give what the standard forms give.
#include "platform/core/CharConv.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace grel {
namespace {

template <class T>
void ExpectParsedAsStandard(const std::string& text) {
  T mine = T(7), standard = T(7);
  const auto a = charconv_detail::ParseFloating(text.data(), text.data() + text.size(), mine);
  const auto b = std::from_chars(text.data(), text.data() + text.size(), standard);
  EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
  EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
  if (b.ec == std::errc()) {
    if (std::isnan(standard)) EXPECT_TRUE(std::isnan(mine)) << '"' << text << '"';
    else EXPECT_EQ(mine, standard) << '"' << text << '"';
  }
}

TEST(CharConvTest, ReadsWhatFromCharsReadsAndRefusesWhatItRefuses) {
  const std::vector<std::string> cases = {
      "0", "1.5", "-0.25", "3.0e10", "1E-3", "0.1", "123456789.125", "-7", ".5", "5.",
      "inf", "-inf", "nan",
      // refused: a sign or space strtod would take, hexadecimal, nothing, a lone sign
      "+1", " 1", "\t2", "0x10", "-0x1p3", "", "-", "abc", "e5",
      // a number followed by more: read up to where the number ends
      "1.5x", "2e", "4.25 7", "1,5",
      // out of range
      "1e999", "-1e999"};
  for (const std::string& text : cases) {
    ExpectParsedAsStandard<double>(text);
    ExpectParsedAsStandard<float>(text);
  }
  ExpectParsedAsStandard<float>("1e39");
}

template <class T>
void ExpectFormattedAsStandard(T value) {
  char mine[64], standard[64];
  const auto a = charconv_detail::FormatFloating(mine, mine + sizeof mine, value);
  const auto b = std::to_chars(standard, standard + sizeof standard, value);
  ASSERT_EQ(a.ec, std::errc());
  const std::string text(mine, a.ptr);
  EXPECT_EQ(text, std::string(standard, b.ptr));
  T back = T(0);
  std::from_chars(text.data(), text.data() + text.size(), back);
  EXPECT_EQ(back, value) << text;
}

TEST(CharConvTest, WritesTheShortestTextThatReadsBack) {
  for (double v : {0.0, 1.0, -2.5, 0.1, 1.0 / 3.0, 123456.0, 6.02214076e23, 1e-7, 0.016666666666666666})
    ExpectFormattedAsStandard(v);
  for (float v : {0.0f, 0.1f, -1.25f, 1.0f / 3.0f, 1234567.0f, 3.4e38f, 0.5f})
    ExpectFormattedAsStandard(v);
  char small[3];
  EXPECT_EQ(charconv_detail::FormatFloating(small, small + sizeof small, 0.125).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace grel
