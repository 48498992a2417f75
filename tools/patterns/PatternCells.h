#pragma once
// What each cell of a pattern is, as the designer tools see it: its kind, and what a player meets
// there (a forced step, a button's wiring, a platform's rail, a hazard's rhythm). Read from the
// template a pattern file became, so that it follows the tile templates as they are.
#include <string>
#include <vector>

#include "patterns/PatternLayout.h"

namespace grel {

enum class CellKind {
  Hole,      // nothing to stand on
  Ground,    // plain ground
  Start,     // the start mark's cell
  Goal,
  TurnBack,  // sends a character straight back the way it came
  Pot,       // blocks until smashed; ground beneath
  Coin,
  Spikes,
  Fire,
  Button,
  Door,      // blocks until a button wired to it is pressed
  Platform,  // a moving platform's home cell
  Sliding,   // pushes a character on, cell after cell
  Chopper,   // a chopping block's stand: blocks its cell, chops the next
  Shooter,   // a shooter's stand: blocks its cell, fires along a line
  Spawner,   // an enemy spawn point: its lift is sunk, no ground to stand on
  Wall,      // any other tile that blocks its cell
};

struct CellFacts {
  CellKind kind = CellKind::Hole;
  bool enemy = false;          // a character stands on it
  int pushAcross = 0;          // sliding: the step it forces, in cells across and along
  int pushAlong = 0;
  std::vector<int> switches;   // button: the cells it switches on
  int platform = -1;           // the platform whose rail covers this cell (its home cell's index)
  float phaseTime = 0;         // timed hazards and stands: seconds of each phase
};

// What the tools know of a kind of cell, in one table.
struct CellKindInfo {
  CellKind kind;
  const char* name;
  bool standable;  // a player can stand there (a rail cell only while its platform is there)
  bool hazard;     // something there can hurt or carry a player
  int colour;      // terminal colour of `grel-patterns show` (a 256-colour index)
};

// A problem found while reading a cell.
struct CellNote {
  int cell;  // index of the cell
  std::string text;
};

class PatternCells {
 public:
  explicit PatternCells(const PatternLayout& layout);

  int Width() const { return width_; }
  int Length() const { return length_; }
  int Index(int across, int along) const { return across * length_ + along; }
  const CellFacts& At(int across, int along) const { return cells_[std::size_t(Index(across, along))]; }
  const CellFacts& At(int index) const { return cells_[std::size_t(index)]; }
  bool Inside(int across, int along) const { return across >= 0 && across < width_ && along >= 0 && along < length_; }
  // The cells a platform visits, its home cell included, by the home cell's index.
  const std::vector<int>& Rail(int home) const;
  // Problems found while reading the cells (a rail over ground, a button wired to nothing ...).
  const std::vector<CellNote>& Notes() const { return notes_; }

  static const CellKindInfo& Info(CellKind kind);
  static bool Standable(CellKind kind) { return Info(kind).standable; }
  static bool Hazard(CellKind kind) { return Info(kind).hazard; }
  // Ground a player can stand on with nothing to fear from the cell itself.
  static bool Safe(CellKind kind) { return Standable(kind) && !Hazard(kind); }

 private:
  void Read(const PatternLayout& layout);
  void LayRail(const PatternLayout& layout, int home);
  void Note(int cell, std::string text);
  int width_ = 0, length_ = 0;
  std::vector<CellFacts> cells_;
  std::vector<std::vector<int>> rails_;  // by home cell index, empty for others
  std::vector<CellNote> notes_;
};

}  // namespace grel
