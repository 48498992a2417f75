// grel-patterns: the pattern designer's tools.
//   grel-patterns check DIR   every pattern file under DIR read and proved sound; one line per
//                             problem, then the count by kind; exits 1 on any problem
//   grel-patterns show FILE   one pattern drawn in colour
//   grel-patterns stats DIR   how hard each kind is: hazards and safe cells per row, enemies
//   grel-patterns boards ...  boards laid as a mode lays them, each proved passable (PatternBoards.h)
//   grel-patterns curve ...   the difficulty curve of a mode's boards, printed and drawn (DifficultyCurve.h)
// Tile templates and the shared legend come from the game's resources (--resources DIR to use
// others); the cell size and board width from its settings.
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "platform/physics/LayerNames.h"
#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"
#include "tileworld/PatternSettings.h"
#include "tools/patterns/PatternBoards.h"
#include "tools/patterns/PatternChecker.h"
#include "tools/patterns/DifficultyCurve.h"
#include "tools/patterns/PatternFolder.h"
#include "tools/patterns/PatternPrinter.h"
#include "tools/patterns/PatternStats.h"

namespace {

const char* kUsage =
    "Usage: grel-patterns [--resources DIR] check DIR | show FILE | stats DIR | boards ... | curve ...\n"
    "  check DIR   read every pattern file under DIR and prove it sound\n"
    "  show FILE   draw one pattern in colour\n"
    "  stats DIR   hazards, safe cells and enemies of each kind of pattern\n"
    "  boards --mode level|endless|floor [--from N] [--to N] [--count N] [--seed N]\n"
    "              lay boards as the mode does and prove each one passable\n"
    "  curve --mode level|endless|floor [same options] [--png FILE]\n"
    "              the difficulty of those boards by level, band or floor, printed and drawn\n";

int Check(const std::string& dir) {
  grel::PatternChecker::Report report = grel::PatternChecker::CheckFolder(dir);
  for (const auto& p : report.problems) std::cout << p.Text() << "\n";
  std::cout << report.Summary() << "\n";
  return report.problems.empty() && report.patterns > 0 ? 0 : 1;
}

int Show(const std::string& file) {
  grel::PatternFileEntry entry = grel::PatternFolder::ReadFile(file);
  if (!entry.read) {
    std::cerr << entry.error.Text() << "\n";
    return 1;
  }
  std::cout << grel::PatternPrinter::Print(entry.layout, isatty(STDOUT_FILENO) != 0);
  return 0;
}

int Stats(const std::string& dir) {
  std::vector<grel::PatternFileEntry> entries = grel::PatternFolder::Read(dir);
  std::vector<const grel::PatternLayout*> layouts;
  int refused = 0;
  for (const auto& e : entries) {
    if (e.read) layouts.push_back(&e.layout);
    else ++refused;
  }
  std::cout << grel::PatternStats(layouts).Text();
  if (refused) std::cout << refused << " files refused (see check)\n";
  return refused ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string resources = GREL_RESOURCE_DIR;
  if (args.size() >= 2 && args[0] == "--resources") {
    resources = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  const bool boards = !args.empty() && (args[0] == "boards" || args[0] == "curve");
  if (args.size() != 2 && !boards) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // The tools print their own lines; the engine's log stays quiet unless something is wrong.
  grel::Log::SetEcho(false);
  grel::ResourceText::SetRoot(resources);
  grel::LoadLayerNames(grel::ResourceText::Root() / "ProjectSettings" / "layers.yaml");
  grel::RegisterAllTypes();
  grel::PatternSettings::PatternSettingsLoad();
  const std::string& command = args[0];
  if (command == "check") return Check(args[1]);
  if (command == "show") return Show(args[1]);
  if (command == "stats") return Stats(args[1]);
  if (command == "curve") return grel::DifficultyCurve::Main({args.begin() + 1, args.end()});
  if (boards) return grel::PatternBoards::Main({args.begin() + 1, args.end()});
  std::fputs(kUsage, stderr);
  return 2;
}
