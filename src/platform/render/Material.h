#pragma once
// How a surface looks: a colour lit by the scene's light, plus an emission that glows whatever
// the light. Colours are in the display's (sRGB) space, as a designer picks them. A transparent
// material is blended with its alpha (color.a) and drawn after the opaque scene.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace grel {

struct Material {
  static constexpr const char* kAssetKind = "material";

  Color color{1, 1, 1, 1};
  Color emission{0, 0, 0, 1};  // rgb added after lighting; alpha unused
  bool transparent = false;

  Material() = default;
  Material(Color c, Color e = {0, 0, 0, 1}, bool isTransparent = false)
      : color(c), emission(e), transparent(isTransparent) {}

  // A shared material of AssetLibrary<Material> by name, or null.
  static std::shared_ptr<Material> Named(const std::string& name);
};

}  // namespace grel
