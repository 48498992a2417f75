/*
 * Prints pattern timelines and walk results for reading by eye; nothing here is asserted. Each
 * test returns at once unless the SCRATCH environment variable is set. Dump and Walk read the
 * pattern file it names, while Walk2 only needs it set and parses a layout written inline. All
 * three turn a layout into cells, then build a 500-step timeline over those cells.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "support/PatternFixture.h"
#include "tools/patterns/PatternFolder.h"
#include "tools/patterns/PatternTimeline.h"
#include "tools/patterns/PatternWalk.h"
namespace grel {
class ScratchTest : public test::PatternFixture {};
TEST_F(ScratchTest, Dump) {
  const char* f = getenv("SCRATCH");
  if (!f) return;
  PatternFileEntry e = PatternFolder::ReadFile(f);
  PatternCells cells(e.layout);
  PatternTimeline tl(cells, 500);
  for (int i = 0; i < cells.Width() * cells.Length(); ++i) {
    std::string line;
    bool any = false;
    // Samples every fifth step, so a line has 100 characters. A platform's digit takes precedence
    // over the X for danger: p = 23 with a Length of 7 prints 2.
    for (int t = 0; t < 500; t += 5) { bool d = tl.Danger(i, t); int p = -1; if (cells.At(i).kind == CellKind::Platform) p = tl.PlatformOver(i, t); any |= d || p >= 0; line += p >= 0 ? char('0' + p % cells.Length()) : d ? 'X' : '.'; }
    if (any) std::printf("%d,%d %s\n", i / cells.Length(), i % cells.Length(), line.c_str());
  }
  WalkOptions o = WalkOptions::FromTemplates();
  std::printf("hop %f slide %f\n", o.hopTime, o.slideTime);
}
}
namespace grel {
TEST_F(ScratchTest, Walk) {
  const char* f = getenv("SCRATCH");
  if (!f) return;
  PatternFileEntry e = PatternFolder::ReadFile(f);
  PatternCells cells(e.layout);
  PatternTimeline tl(cells, 500);
  int c = cells.Index(3, 1);
  for (int t = 0; t < 80; ++t) printf("%d", int(tl.Danger(c, t)));
  printf("\n");
  PatternWalk::Reach r = PatternWalk(cells, 8).FromCell(3, 2);
  printf("far %d at %f farthest %d,%d\n", r.farEnd, r.seconds, r.farthestAcross, r.farthestAlong);
}
}
namespace grel {
TEST_F(ScratchTest, Walk2) {
  if (!getenv("SCRATCH")) return;
  // The f is the middle of the fourth of seven rows, so its row index is 3 from either end.
  PatternLayout layout = Read(File("type: Easy, gridZ: 3", {"...", "...", "...", "#f#", "...", "...", "..."}, "legend:\n  f: {tile: Fire, phaseTime: 0.28}\n"));
  PatternCells cells(layout);
  PatternTimeline tl(cells, 500);
  int c = cells.Index(3, 1);
  printf("kind %d phase %f\n", int(cells.At(c).kind), cells.At(c).phaseTime);
  for (int t = 0; t < 80; ++t) printf("%d", int(tl.Danger(c, t)));
  printf("\n");
  PatternWalk::Reach r = PatternWalk(cells, 8).FromCell(3, 2);
  printf("far %d at %f farthest %d,%d\n", r.farEnd, r.seconds, r.farthestAcross, r.farthestAlong);
}
}
