/*
 * Turns a command line into one of five pattern tools and its outcome into an exit code. Run takes
 * off an optional resource folder, checks the shape of the arguments, then sets up resources,
 * layer names, types and settings before handing over to a command. Check, Show and Stats work on
 * the path they are given, while boards and curve parse their own options elsewhere. Results go to
 * standard output, refusals and usage to standard error.
 */
#include "tools/patterns/PatternTool.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <optional>

#include "app/Registration.h"
#include "app/ResourceFolder.h"
#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"
#include "platform/physics/LayerNames.h"
#include "tileworld/PatternSettings.h"
#include "tools/patterns/DifficultyCurve.h"
#include "tools/patterns/PatternBoards.h"
#include "tools/patterns/PatternChecker.h"
#include "tools/patterns/PatternFolder.h"
#include "tools/patterns/PatternPrinter.h"
#include "tools/patterns/PatternStats.h"

namespace grel {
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
  PatternChecker::Report report = PatternChecker::CheckFolder(dir);
  for (const auto& p : report.problems) std::cout << p.Text() << "\n";
  std::cout << report.Summary() << "\n";
  // A folder with no readable pattern fails too, so a mistyped path can't pass as sound.
  return report.problems.empty() && report.patterns > 0 ? 0 : 1;
}

int Show(const std::string& file) {
  PatternFileEntry entry = PatternFolder::ReadFile(file);
  if (!entry.read) {
    std::cerr << entry.error.Text() << "\n";
    return 1;
  }
  // Colour only on a terminal; piped or redirected output stays plain text.
  std::cout << PatternPrinter::Print(entry.layout, isatty(STDOUT_FILENO) != 0);
  return 0;
}

int Stats(const std::string& dir) {
  std::vector<PatternFileEntry> entries = PatternFolder::Read(dir);
  std::vector<const PatternLayout*> layouts;
  int refused = 0;
  for (const auto& e : entries) {
    // Points into `entries`, which must stay alive and unresized until the figures are printed.
    if (e.read) layouts.push_back(&e.layout);
    else ++refused;
  }
  std::cout << PatternStats(layouts).Text();
  if (refused) std::cout << refused << " files refused (see check)\n";
  return refused ? 1 : 0;
}

}  // namespace

int PatternTool::Run(std::vector<std::string> args, const std::filesystem::path& programDir) {
  std::optional<std::filesystem::path> given;
  // Taken only as the first argument; with no folder after it, the count check below ends in the
  // usage text.
  if (args.size() >= 2 && args[0] == "--resources") {
    given = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  const bool boards = !args.empty() && (args[0] == "boards" || args[0] == "curve");
  // Also stops an empty command line, so args[0] exists from here on.
  if (args.size() != 2 && !boards) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::string refusal;
  const auto resources = ResourceFolder::Choose(given, programDir, refusal);
  if (!resources) {
    std::cerr << "grel-patterns: " << refusal << "\n";
    return 1;
  }
  // The tools print their own lines; the engine's log stays quiet unless something is wrong.
  Log::SetEcho(false);
  // The root comes first: the layer file's path on the next line is built from it.
  ResourceText::SetRoot(*resources);
  LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
  RegisterAllTypes();
  PatternSettings::PatternSettingsLoad();
  const std::string& command = args[0];
  if (command == "check") return Check(args[1]);
  if (command == "show") return Show(args[1]);
  if (command == "stats") return Stats(args[1]);
  // Must be tested before `boards`, which is true for "curve" as well.
  if (command == "curve") return DifficultyCurve::Main({args.begin() + 1, args.end()});
  if (boards) return PatternBoards::Main({args.begin() + 1, args.end()});
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace grel
