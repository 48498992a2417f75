#pragma once
// How the last race was lost, kept across the scene change so the game-over page can say it.
namespace grel {

enum class RaceLoss { None, HitByTrain, RivalFirst };

class RaceReport {
 public:
  static void Record(RaceLoss loss) { last_ = loss; }
  static RaceLoss Last() { return last_; }
  // What the game-over page says about it.
  static const char* Describe(RaceLoss loss);

 private:
  static inline RaceLoss last_ = RaceLoss::None;
};

}  // namespace grel
