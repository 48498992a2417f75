#pragma once
// What a mode keeps across its own scene loads (the level mode keeps its game alive from level
// to level) must end when the player leaves the mode or starts it afresh. The shared services
// (event hub, pool, pattern library, music, ads) and the engine's own keepers stay.
#include <string>
#include <vector>

namespace grel {

class World;

class ModeSurvivors {
 public:
  // The component types that make a kept object a mode's survivor.
  static const std::vector<std::string>& Kinds();
  // Destroys every object kept across scenes that carries a component of one of `kinds`.
  static void End(World& world, const std::vector<std::string>& kinds = Kinds());
};

}  // namespace grel
