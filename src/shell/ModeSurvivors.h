#pragma once
// What a mode keeps across scene loads (the level mode keeps its game alive from level to
// level) must end when the player leaves the mode or starts it afresh; the shared services stay.
#include <string>
#include <vector>

namespace grel {

class World;

class ModeSurvivors {
 public:
  // The component types of the services that outlive every mode.
  static const std::vector<std::string>& Services();
  // Destroys every object kept across scenes that carries none of the `services` types.
  static void End(World& world, const std::vector<std::string>& services = Services());
};

}  // namespace grel
