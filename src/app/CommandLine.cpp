/*
 * Turns the argument list into a CommandLine in one pass from left to right, and holds the help
 * text shown for it. Each argument is matched whole against the known options, and an option with
 * a value takes the argument after it through one shared helper. Numbers go through ParseNumber
 * and then a range check, so a bad value stops the pass with a message in `error`. Results are
 * written to `out` as they are read: a repeated option overwrites the earlier one, and after a
 * failure `out` may be partly filled.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "platform/core/CharConv.h"

namespace grel {
namespace {
// Succeeds only when the number uses up the whole text, so "720" passes while "720x2" or "12px"
// fails because `ptr` stops before `end`.
template <class N>
bool ParseNumber(const std::string& text, N& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = FromChars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}
}  // namespace

// One string literal joined from adjacent pieces, so the caller must not free it. The text is
// separate from the chain of comparisons in Parse: a new option has to be added in both.
const char* CommandLine::Usage() {
  return "Usage: grel-arcade [options]\n"
         "  --help               show this text\n"
         "  --scene NAME         start in the scene NAME (default: the first scene of the build)\n"
         "  --headless           no window and no sound; a virtual screen of 1280x720\n"
         "  --screen WxH         size of the headless screen, or of the window\n"
         "  --safe-area L,B,R,T  pixels of the screen's left, bottom, right and top edges that a\n"
         "                       notch or a rounded corner covers (default none)\n"
         "  --frames N           stop after N frames and exit 0\n"
         "  --frame-time S       a fixed frame time of S seconds (default 1/60 when headless,\n"
         "                       recording or replaying)\n"
         "  --seed N             seed of the shared random generator\n"
         "  --data-dir DIR       keep saved progress in DIR instead of the per-user folder\n"
         "  --resources DIR      load resources from DIR\n"
         "  --log-level LEVEL    info, warning or error\n"
         "  --screenshot FILE    save the last frame as a PNG (with --frames, in a window)\n"
         "  --record FILE        write this session's input, seed, frame time, scene and length\n"
         "                       to FILE\n"
         "  --input FILE         replay FILE in its scene, with its seed and frame time, to its\n"
         "                       end (unless --scene, --seed, --frame-time or --frames are given)\n"
         "  --pattern FILE       show the pattern file FILE in the PatternPreview scene (the\n"
         "                       default scene then), read again whenever it changes\n"
         "  --frame-times FILE   write what each frame cost to FILE: its scene, wall and CPU\n"
         "                       milliseconds, and the milliseconds since the start\n"
         "  --die-after S        (demos, screenshots) start the scene's run and end it S seconds\n"
         "                       in: the character takes a hit on its last life, the race is lost\n";
}

// `args` must not include the program name, since the first element is already read as an option
// and would be refused as unknown.
bool CommandLine::Parse(const std::vector<std::string>& args, CommandLine& out, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as it stands, even one that begins with "--", and moves `i` past it
    // so the loop doesn't read it as an option. `a` still refers to the option itself, which lets
    // the error name it.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after this, so a bad option later in the line still makes Parse fail.
      out.help = true;
    } else if (a == "--headless") {
      out.headless = true;
    } else if (a == "--scene") {
      if (!value(out.scene)) return false;
    } else if (a == "--screen") {
      if (!value(v)) return false;
      auto x = v.find('x');
      int w = 0, h = 0;
      // For "1280x720", `x` is 4 and the halves are "1280" and "720". The test for a missing 'x'
      // comes first because `x + 1` would wrap round to 0. Each side must be 16 to 16384.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
          w < 16 || h < 16 || w > 16384 || h > 16384) {
        error = "--screen takes WxH, for example 1280x720";
        return false;
      }
      out.screenWidth = w;
      out.screenHeight = h;
    } else if (a == "--safe-area") {
      if (!value(v)) return false;
      int edges[4] = {0, 0, 0, 0};
      std::size_t from = 0;
      bool ok = true;
      for (int k = 0; k < 4 && ok; ++k) {
        const std::size_t comma = v.find(',', from);
        // The first three numbers need a comma after them and the fourth must have none, so
        // "0,48,0" fails at k = 2 and "0,48,0,110,5" at k = 3.
        if ((k < 3) == (comma == std::string::npos)) ok = false;
        else ok = ParseNumber(v.substr(from, comma == std::string::npos ? std::string::npos : comma - from), edges[k]) &&
                  edges[k] >= 0 && edges[k] <= 4096;
        // With no comma left this wraps to 0, which does no harm: the loop ends there, either on
        // the fourth number or with `ok` false.
        from = comma + 1;
      }
      if (!ok) {
        error = "--safe-area takes four whole numbers of pixels L,B,R,T, for example 0,48,0,110";
        return false;
      }
      out.safeInsets = {edges[0], edges[1], edges[2], edges[3]};
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseNumber(v, out.frames) || out.frames < 0) {
        error = "--frames takes a whole number";
        return false;
      }
    } else if (a == "--frame-time") {
      if (!value(v)) return false;
      double s = 0;
      // Written as a negated range so that a NaN, for which every comparison is false, is refused
      // too. 0 is refused and 1 accepted.
      if (!ParseNumber(v, s) || !(s > 0 && s <= 1)) {
        error = "--frame-time takes seconds between 0 and 1";
        return false;
      }
      out.frameTime = s;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      std::uint64_t s = 0;
      if (!ParseNumber(v, s)) {
        error = "--seed takes a whole number";
        return false;
      }
      out.seed = s;
    } else if (a == "--data-dir") {
      if (!value(v)) return false;
      out.dataDir = v;
    } else if (a == "--resources") {
      if (!value(v)) return false;
      out.resourceDir = v;
    } else if (a == "--log-level") {
      if (!value(out.logLevel)) return false;
      if (out.logLevel != "info" && out.logLevel != "warning" && out.logLevel != "error") {
        error = "--log-level takes info, warning or error";
        return false;
      }
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      out.screenshot = v;
    } else if (a == "--frame-times") {
      if (!value(v)) return false;
      out.frameTimesFile = v;
    } else if (a == "--record") {
      if (!value(v)) return false;
      out.recordFile = v;
    } else if (a == "--input") {
      if (!value(v)) return false;
      out.inputFile = v;
    } else if (a == "--die-after") {
      if (!value(v)) return false;
      double s = 0;
      // Unlike --frame-time, 0 is accepted here: DieAfter then tries to end the run from its first
      // step.
      if (!ParseNumber(v, s) || !(s >= 0 && s <= 3600)) {
        error = "--die-after takes seconds between 0 and 3600";
        return false;
      }
      out.dieAfter = s;
    } else if (a == "--pattern") {
      if (!value(v)) return false;
      out.pattern = v;
    } else {
      // Also reached by a bare word and by forms such as "--seed=5", as a value must be a separate
      // argument.
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

}  // namespace grel
