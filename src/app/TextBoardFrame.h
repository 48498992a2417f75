#pragma once
// A hand-made board frame written as text, for the sandbox: each row of `rows` is a row of cells
// across the screen (world x, top row first) and each character a cell along the board (world z):
//   '#' ground   'S' start   'X' goal   'C' turn back   'P' pot   'o' coin   '.' a hole
// The tiles are copies of the named tile templates, laid out when the frame wakes up, so they
// initialise like the tiles of any pattern.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace grel {

class TextBoardFrame : public Behaviour {
 public:
  std::vector<std::string> rows;
  Ref<SceneObject> ground, start, goal, turnBack, pot, coin;

  void OnCreate() override;
};

}  // namespace grel
