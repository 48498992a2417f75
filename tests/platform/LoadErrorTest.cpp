/*
 * Checks how a bad value from a data file is quoted in an error: whole when short, cut with its
 * byte count when long, and placed after file, line and column in one line.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/data/LoadError.h"

namespace grel {
namespace {

std::string Repeat(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

TEST(QuotedValueTest, QuotesShortValuesWholeAndCutsLongOnesSayingHowLong) {
  // The longest value still quoted whole; one byte more is cut, which the cases show as 81 bytes
  // for a limit of 80.
  const std::string longest(kQuotedValueBytes, 'x');
  struct Case {
    const char* what;
    std::string value;
    char quote;
    std::string quoted;
  };
  const Case cases[] = {
      {"a short value", "Sandbox", '"', "\"Sandbox\""},
      {"an empty one", "", '"', "\"\""},
      {"in single quotes", "ten", '\'', "'ten'"},
      {"control characters", std::string("a\nb\tc\x1b[2Jd\x7f"), '"', "\"a?b?c?[2Jd?\""},
      {"just short enough", longest, '"', "\"" + longest + "\""},
      {"one byte too long", longest + "y", '"', "\"" + longest + "...\" (81 bytes)"},
      {"three megabytes", std::string(3'000'000, 'z'), '"',
       "\"" + std::string(kQuotedValueBytes, 'z') + "...\" (3000000 bytes)"},
      // Two-byte characters after one byte: the cut would fall inside the 40th and steps back.
      {"no half character", "a" + Repeat("\xc3\xa9", 50), '"', "\"a" + Repeat("\xc3\xa9", 39) + "...\" (101 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(QuotedValue(c.value, c.quote), c.quoted);
  }
}

TEST(QuotedValueTest, APlaceAndAQuotedValueMakeOneReadableLine) {
  const LoadError error("unknown layer " + QuotedValue(std::string(5000, 'L')), 3, 12);
  const std::string line = error.Describe("Scenes/Big.yaml");
  EXPECT_EQ(line.rfind("Scenes/Big.yaml:3:12: unknown layer \"LLL", 0), 0u) << line;
  // The known parts make 134 characters: 22 for the place, 14 for "unknown layer ", 85 for the cut
  // quote and 13 for the byte count.
  EXPECT_LT(line.size(), 160u);
  EXPECT_NE(line.find("(5000 bytes)"), std::string::npos);
}

}  // namespace
}  // namespace grel
