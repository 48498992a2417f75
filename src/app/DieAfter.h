#pragma once
// A demo and screenshot hook (--die-after SECONDS): in each scene the game opens, it starts the
// dungeon mode's run as a player would (Start pressed) and, SECONDS into the scene, ends it the
// way the game ends runs: the player's character takes a hit on its last life, or the race is
// lost to a train. The end then plays as it does in a game: its moment, then the card.
#include <string>

namespace grel {

class World;

class DieAfter {
 public:
  explicit DieAfter(double seconds) : seconds_(seconds) {}

  // Called before each frame with the frame's time in seconds.
  void Step(World& world, double frameSeconds);
  bool Struck() const { return struck_; }

 private:
  void StartRun(World& world);
  bool Strike(World& world);

  static constexpr double kSettleSeconds = 0.5;
  double seconds_;
  double clock_ = 0;
  std::string scene_;
  bool struck_ = false;
};

}  // namespace grel
