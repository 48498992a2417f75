#pragma once
// A hand-made board frame written as text, for the sandbox: each row of `rows` is a row of cells
// across the screen (world x, top row first) and each character a cell along the board (world z):
//   '#' ground   'S' start   'X' goal   'C' turn back   'P' pot   'o' coin   '.' a hole
//   '1' chaser   '2' ambusher   '3' wanderer   'm' slime  (each standing on a ground tile,
//   facing -z, the way the board runs; switched off until someone sets their `activate`)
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
  Ref<SceneObject> chaser, ambusher, wanderer, slime;  // enemy templates

  void OnCreate() override;
};

}  // namespace grel
