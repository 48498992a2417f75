/*
 * Draws a layout as text: a heading, the entrance cells of both ends, one line per cell across,
 * and a key. A single pass over the grid draws the cells and collects the kinds met, from which
 * the key is then written. The colour flag reaches Paint, which returns the text bare when it is
 * off.
 */
#include "tools/patterns/PatternPrinter.h"

#include <set>

#include "patterns/Pattern.h"
#include "tools/patterns/PatternCells.h"

namespace grel {
namespace {

// Lists the set bits below width, lowest first: mask 5 with width 3 gives "0 2". Higher bits are
// ignored.
std::string Cells(int mask, int width) {
  std::string out;
  for (int a = 0; a < width; ++a)
    if (mask >> a & 1) out += (out.empty() ? "" : " ") + std::to_string(a);
  return out.empty() ? "none" : out;
}

// Whether a colour of the terminal's 256 is light enough for dark text on it.
bool Light(int colour) {
  if (colour >= 232) return colour >= 244;  // the grey ramp
  if (colour < 16) return colour == 7 || colour >= 9;
  // Splits a 6x6x6 cube colour into levels 0 to 5 and weighs them by perceived brightness: 208
  // gives r 5, g 2, b 0, so 2.68, which is light.
  int i = colour - 16, r = i / 36, g = i / 6 % 6, b = i % 6;
  return 0.30 * r + 0.59 * g + 0.11 * b >= 2.5;
}

std::string Paint(const std::string& text, int background, bool bold, bool colour) {
  if (!colour) return text;
  // Black and white are taken from the cube, as terminal themes often redefine colours 0 to 15.
  std::string fg = Light(background) ? "16" : "231";
  return "\x1b[" + std::string(bold ? "1;" : "") + "38;5;" + fg + ";48;5;" + std::to_string(background) + "m" + text +
         "\x1b[0m";
}

}  // namespace

// The layout's root must carry a Pattern, as the result is dereferenced unchecked.
std::string PatternPrinter::Print(const PatternLayout& layout, bool colour) {
  const Pattern& p = *layout.root->GetComponent<Pattern>();
  PatternCells cells(layout);
  std::string kind = Pattern::TypeName(p.type);
  if (p.type == Pattern::Type::Enemy) kind += " " + Pattern::EnemyTypeName(p.enemyType);
  std::string out = layout.root->Name() + ": " + kind + ", " + std::to_string(p.gridZ) + " rows, " +
                    std::to_string(p.enemyCount) + (p.enemyCount == 1 ? " enemy\n" : " enemies\n");
  out += "  far end (left) " + Cells(p.topEntrances, layout.width) + "; near end (right) " +
         Cells(p.bottomEntrances, layout.width) + "\n";
  // A set, so the key names each kind once, in the order of the enum's values.
  std::set<CellKind> seen;
  bool enemies = false;
  for (int a = 0; a < layout.width; ++a) {
    out += (p.topEntrances >> a & 1) ? " <" : "  ";
    for (int c = 0; c < layout.length; ++c) {
      const CellFacts& f = cells.At(a, c);
      seen.insert(f.kind);
      enemies |= f.enemy;
      // Two characters per cell, enemy or not, keep the columns aligned.
      std::string text = std::string(1, layout.At(a, c).symbol) + (f.enemy ? "!" : " ");
      out += Paint(text, PatternCells::Info(f.kind).colour, f.enemy, colour);
    }
    out += (p.bottomEntrances >> a & 1) ? "<\n" : " \n";
  }
  out += "  key:";
  for (CellKind k : seen) {
    std::string name = PatternCells::Info(k).name;
    out += " " + Paint(colour ? " " + name + " " : name, PatternCells::Info(k).colour, false, colour);
  }
  if (enemies) out += " ! an enemy";
  return out + "\n";
}

}  // namespace grel
