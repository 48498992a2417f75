#pragma once
// The card a mode shows when a run is over: the run's result and the best as plain text
// ("Distance 37", "Best 52"), brought in after `delay` by fading its contents up and lifting them
// into place over `seconds`, so that the end of the run is seen before the card. A run that beat
// the best it began with gets "New best!" (the `newBestMark`), a shower of confetti over the card
// and a chime as the card lands.
//
// The mode tells the card the result and the best as it stood when the run began; the best shown
// is the store's (`bestKey`), or the result when that is higher. A replay of the kept best run
// ends as that run did, on its new best. The entrance runs in unscaled
// time: a card shown while the game is paused still comes in.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace grel {

class AudioClip;
class AudioSource;
class SceneObject;
class UiImage;
class UiText;

class GameOverCard : public Behaviour {
 public:
  std::string bestKey;           // the store key of the mode's best; empty: the result is the best
  Ref<UiText> resultText;        // none: the mode writes the result itself
  std::string resultCaption;     // "Distance"
  Ref<UiText> bestText;
  std::string bestCaption = "Best";
  Ref<SceneObject> newBestMark;  // shown only after a new best
  Ref<SceneObject> usualMark;    // what the new-best mark stands in for (a hint), shown otherwise
  Ref<AudioSource> audioSource;
  std::shared_ptr<AudioClip> newBestClip;
  float delay = 0.0f;            // seconds from Show to the start of the entrance
  float seconds = 0.5f;          // of the entrance
  float rise = 90.0f;            // reference units the contents lift by as they come in
  int confettiCount = 28;
  // What a run has before the player does anything (the level and floor modes start on 1): no
  // new best at or below it.
  int startsAt = 0;

  // The best kept in the store now (0 without a key).
  int StoredBest() const;
  // The run is over with `result`; `bestBefore` is the best as it stood when the run began.
  void Show(int result, int bestBefore);

  void OnFrame() override;

  // What the card shows (for tests and tools).
  bool IsShown() const { return shown_; }
  bool IsNewBest() const { return newBest_; }
  int Best() const { return best_; }
  float Entrance() const;  // 0 before the entrance, 1 once in place
  const std::vector<Ref<UiImage>>& Confetti() const { return confetti_; }

 private:
  struct Faded {
    Ref<Behaviour> owner;  // an element whose alpha fades in
    float alpha;           // as designed
  };
  void Apply();  // the look of the entrance as it stands
  void Land();
  void ThrowConfetti();
  void MoveConfetti();
  void ClearConfetti();

  bool shown_ = false;
  bool newBest_ = false;
  bool landed_ = false;
  int best_ = 0;
  float clock_ = 0;
  float restY_ = 0;
  bool haveRest_ = false;
  std::vector<Faded> faded_;
  std::vector<Ref<UiImage>> confetti_;
  float confettiClock_ = 0;
};

}  // namespace grel
