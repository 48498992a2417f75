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
  // The rhythm, for a walk that knows time (PatternTimeline):
  bool startsActive = false;   // spikes up, fire lit, an axe down at the start
  float clearTime = 0;         // spikes: seconds the raised part takes to sink again
  std::vector<int> cycle;      // stands: the directions faced, as WeaponStand::Direction values
  bool clockwise = true;       // stands: the sense of the turns
  bool singleDirection = true; // stands: wrap around the cycle (false: back and forth)
  bool halfPhase = false;      // shooters: the first rest starts half-way, unarmed
  float bulletRange = 0;       // shooters: tiles a bolt flies
  float bulletSpeed = 0;       // shooters: units per second
  float moveSpeed = 0;         // platforms (home cell): units per second
  float changeDelay = 0;       // platforms: seconds of rest at each end
  int positiveMoves = 0, negativeMoves = 0;
  bool movePositive = true;    // platforms: the first trip heads for the positive end
  int railAcross = 0, railAlong = 0;  // platforms: the rail's positive way, in cells
  int raises = 0;              // enemy spawn points: the enemies they keep up at once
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
  // A board of several copies laid together: `copyOf` gives, per cell, the copy it belongs to,
  // so that a button is wired to the tiles of its own copy (every copy of a pattern shares the
  // same template tiles).
  PatternCells(const PatternLayout& layout, std::vector<int> copyOf);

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
  std::vector<int> copyOf_;
  std::vector<CellFacts> cells_;
  std::vector<std::vector<int>> rails_;  // by home cell index, empty for others
  std::vector<CellNote> notes_;
};

}  // namespace grel
