#pragma once
// Reads the pattern set into the template store a few files a frame while a screen with little
// to do is shown (the splash, the home screen), so that a mode's first LoadPatterns finds every
// template already made instead of holding its first frame for the whole set. Each frame loads
// files until `frameBudget` seconds have gone, and at least one; a bad file is refused by the
// store as it would be at the mode's load (logged, left out), once.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace grel {

class PatternPreload : public Behaviour {
 public:
  std::string patternLocation = "Patterns";  // resource folder of the pattern templates
  float frameBudget = 0.004f;                // seconds of loading per frame

  void OnCreate() override;
  void OnFrame() override;
  bool Done() const { return next_ >= paths_.size(); }

 private:
  std::vector<std::string> paths_;
  std::size_t next_ = 0;
};

}  // namespace grel
