#pragma once
// What the two finite dungeon boards share: the level mode's board (BoardManager) and the floor
// mode's floors (Game3) are built by the same difficulty rules and taken down the same way.
//
// With E = the easy index, M = the medium band, B = the boss interval and L the level (or floor):
//   enemy budget  floor(log2(L)) in single precision, none at L <= 0
//   boss level    L is a multiple of B; no level when B is 0; every level when B is 1 or -1
//   enemy ladder  L <= E easy, L <= E + M medium, above that hard; the boss list on a boss level
//   plain ladder  L < E easy, L < E + M medium, from E + M on hard
// The sums and remainders are taken in 64 bits, so designer values and levels at the int limits
// (INT_MIN % -1, INT_MAX + M) still give an answer.

namespace grel {

class PatternLoader;
class SceneObject;

struct BoardRules {
  int easyDifficultyIndex = 5;
  int mediumDifficultyIndex = 10;
  int intervalTillBoss = 5;

  static int EnemyBudget(int level);
  static bool IsBossLevel(int level, int interval);

  // A template from the level's enemy or plain ladder whose near end fits `entrance`, or null.
  SceneObject* AskEnemyLadder(PatternLoader& library, int level, int entrance) const;
  SceneObject* AskPlainLadder(PatternLoader& library, int level, int entrance) const;

  // Takes one laid pattern copy off the board, before it is destroyed: destroys its enemies,
  // gives every active bullet of the scene back to the pool (they belong to no pattern), frees
  // its ground cells and gives its tiles' models back to the pool.
  static void ClearPattern(SceneObject& copy);
};

}  // namespace grel
