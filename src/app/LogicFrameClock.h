#pragma once
// How many fixed logic frames a drawn frame runs in a window. The logic frame stays fixed, so a run
// replays exactly; a machine that draws slower than that runs several logic frames before each
// picture, so the game keeps real time. Past the cap the backlog is dropped: after a long stall the
// game goes on from where it was rather than fast-forwarding.
namespace grel {

class LogicFrameClock {
 public:
  static constexpr int kDefaultMaxFramesPerDraw = 4;

  explicit LogicFrameClock(double frameSeconds, int maxFramesPerDraw = kDefaultMaxFramesPerDraw);

  // Real time passed since the last call; returns the logic frames to run now (0 to the cap),
  // carrying what is left of a frame to the next call.
  int FramesFor(double realSeconds);
  // Real time still owed to the next logic frame.
  double SecondsToNextFrame() const;
  // Forget the time owed (after a pause, when no frames were meant to run).
  void Reset() { owed_ = 0; }
  double Carried() const { return owed_; }

 private:
  double frameSeconds_;
  int maxFrames_;
  double owed_ = 0;
};

}  // namespace grel
