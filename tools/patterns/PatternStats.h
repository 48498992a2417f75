#pragma once
// Figures that show how hard the patterns of each kind are, so that the rise from easy to hard
// can be seen: hazards and safe cells per row, enemies per pattern, the rhythm of the timed
// hazards, and how often a pattern's far end finds a fitting pattern in each difficulty list.
#include <string>
#include <vector>

#include "patterns/Pattern.h"
#include "patterns/PatternLayout.h"

namespace grel {

class PatternStats {
 public:
  struct Row {
    std::string kind;       // "Easy", "Enemy Hard_Boss" ...
    int patterns = 0;
    int rows = 0;           // cells along, summed
    double hazardsPerRow = 0;
    double safePerRow = 0;
    double enemies = 0;     // placed per pattern
    double spawners = 0;    // spawn points per pattern
    double phaseTime = 0;   // mean seconds per phase of timed hazards and stands; 0 when none
  };
  struct Fit {
    std::string list;       // "Easy" ...
    int fitting = 0;        // far ends (of patterns that lead on) with a fitting template here
    int farEnds = 0;
  };

  explicit PatternStats(const std::vector<const PatternLayout*>& layouts);
  const std::vector<Row>& Rows() const { return rows_; }
  const std::vector<Fit>& Fits() const { return fits_; }
  std::string Text() const;

 private:
  std::vector<Row> rows_;
  std::vector<Fit> fits_;
};

}  // namespace grel
