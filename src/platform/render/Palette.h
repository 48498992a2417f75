#pragma once
// The built-in materials: a warm low-poly palette made in code, each shared through
// AssetLibrary<Material> under its name so scene files can name it.
#include <string>
#include <vector>

#include "platform/render/Material.h"

namespace grel {

class Palette {
 public:
  struct Entry {
    std::string name;
    Material material;
  };

  // Every built-in material, in one table.
  static const std::vector<Entry>& Entries();
  // Adds the missing built-ins to AssetLibrary<Material>; entries already there are kept, so
  // materials swapped in by the game are never replaced behind its back.
  static void RegisterBuiltins();
  // "#RRGGBB" or "#RRGGBBAA" to a colour; opaque white for anything else.
  static Color Hex(const std::string& text);
};

}  // namespace grel
