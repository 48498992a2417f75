/*
 * Fills the shared material library with the tiles' colours, so that templates can look each one
 * up by name. Every entry goes through one helper, which turns hex text into a base colour and a
 * glow colour before it stores the material.
 */
#include "tiles/TileAssets.h"

#include <memory>

#include "platform/data/AssetLibrary.h"
#include "platform/render/Material.h"
#include "platform/render/Palette.h"

namespace grel {
namespace {
// Left out, the glow is black and the material is not see-through; the colours written with eight
// digits are the ones that pass true for clear.
void AddMaterial(const char* name, const char* color, const char* glow = "#000000", bool clear = false) {
  // The first holder of a name wins: editing a colour below has no effect while the library
  // already holds that name.
  if (AssetLibrary<Material>::Find(name)) return;
  AssetLibrary<Material>::Add(name, std::make_shared<Material>(Palette::Hex(color), Palette::Hex(glow), clear));
}
}  // namespace

void RegisterTileAssets() {
  AddMaterial("WarnRed", "#FF5A3C", "#C0260E");
  AddMaterial("FireYellow", "#FFD84A", "#F0A000");
  // A fire's layers, the outer two see-through so the hotter ones show inside, and the light it
  // throws on the floor around it.
  AddMaterial("FireRed", "#F0461E60", "#C02A08", true);
  AddMaterial("FireAmber", "#FF8A2698", "#E05A0A", true);
  AddMaterial("FireCore", "#FFF6D0", "#FFE8A0");
  AddMaterial("FireLight", "#FFC87818", "#FF9A40", true);
  AddMaterial("Ice", "#A8D8E8");
  AddMaterial("SlideArrow", "#F2FBFF", "#5AA8CC");
  AddMaterial("Pit", "#1E1A22");
  AddMaterial("WallStone", "#6E6058");
  AddMaterial("WallCap", "#A29282");
  AddMaterial("Abyss", "#17141C");
  AddMaterial("CoinGold", "#FFC53A", "#8A5200");
  AddMaterial("CoinFace", "#FFE27A", "#A07000");
  AddMaterial("Beacon", "#FFE6A048", "#E0A030", true);
  AddMaterial("BeaconCore", "#FFF2C870", "#F8D070", true);
  AddMaterial("HazardStone", "#9E6E5A");
  AddMaterial("DangerTrim", "#D9482E", "#5A1000");
  AddMaterial("GoalGlow", "#FFD45A", "#C08A18");
  AddMaterial("GoalFlag", "#3CD67E", "#127A3A");
}

}  // namespace grel
