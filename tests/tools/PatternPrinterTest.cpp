/*
 * Pins the text that PatternPrinter::Print makes of a small pattern, character for character
 * without colour, and looks for a colour escape when colour is asked for.
 */
#include <gtest/gtest.h>

#include "support/PatternFixture.h"
#include "tools/patterns/PatternPrinter.h"

namespace grel {
namespace {

class PatternPrinterTest : public test::PatternFixture {};

TEST_F(PatternPrinterTest, DrawsTheBoardAsTheScreenShowsItWithItsEntrancesAndAKey) {
  PatternLayout layout = Read(File("type: Easy, gridZ: 3, bottomEntrances: [2, 3, 4], topEntrances: [3]",
                                   {"...", "...", "..#", "#P#", "..o", "...", "..."}),
                              "Corridor.yaml");
  ASSERT_NE(layout.root, nullptr);
  // Entrance numbers count from 0 at the top line, so far end 3 marks the fourth line on the left,
  // and near ends 2 3 4 mark the third to fifth on the right.
  EXPECT_EQ(PatternPrinter::Print(layout, false),
            "Corridor: Easy, 3 rows, 0 enemies\n"
            "  far end (left) 3; near end (right) 2 3 4\n"
            "  . . .  \n"
            "  . . .  \n"
            "  . . # <\n"
            " <# P # <\n"
            "  . . o <\n"
            "  . . .  \n"
            "  . . .  \n"
            "  key: hole ground pot coin\n");
  std::string coloured = PatternPrinter::Print(layout, true);
  EXPECT_NE(coloured.find("\x1b[38;5;"), std::string::npos) << "cells in their kind's colour";
}

}  // namespace
}  // namespace grel
