/*
 * Turns hex colour strings into a fixed table of materials and copies the entries that the shared
 * library lacks into it. The table is built on first use and stays the same afterwards.
 */
#include "platform/render/Palette.h"

#include <cctype>
#include <cstdlib>
#include <memory>

#include "platform/data/AssetLibrary.h"

namespace grel {

Color Palette::Hex(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return {};
  // Checked up front because strtol would accept a sign or a space and stop quietly at a stray
  // letter. The cast matters too: isxdigit is undefined for a negative char.
  for (std::size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return {};
  // Two digits make one channel: "B9" is 185, which gives 185 / 255 = 0.725.
  auto channel = [&](std::size_t at) { return float(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
  return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
}

const std::vector<Palette::Entry>& Palette::Entries() {
  static const std::vector<Entry> entries = [] {
    auto solid = [](const char* c) { return Material(Hex(c)); };
    auto glow = [](const char* c, const char* e) { return Material(Hex(c), Hex(e)); };
    // Only these are flagged transparent, and their last two digits set the alpha: "66" is 102, or
    // 0.4.
    auto clear = [](const char* c) { return Material(Hex(c), Hex("#000000"), true); };
    return std::vector<Entry>{
        {"Stone", solid("#B9AB9C")},
        {"DarkStone", solid("#7E6F64")},
        {"Sand", solid("#E6C88F")},
        {"Cream", solid("#F4EAD5")},
        {"Grass", solid("#8DB457")},
        {"Moss", solid("#7CA64B")},
        {"Leaf", solid("#5F8F3C")},
        {"Wood", solid("#A66B3D")},
        {"DarkWood", solid("#6E4428")},
        {"Gold", glow("#F4B833", "#3D2600")},
        {"PotClay", solid("#C9713F")},
        {"Metal", solid("#9EA3A8")},
        {"Road", solid("#5C5553")},
        {"RedHazard", solid("#DA4A3A")},
        {"WhiteFlash", glow("#FFFFFF", "#C8C8C8")},
        {"FireOrange", glow("#FF8C2E", "#B84A08")},
        {"WaterBlue", clear("#4FA6D6C8")},
        {"Glass", clear("#CDEBF566")},
        {"PlayerBlue", solid("#3F80DA")},
        {"EnemyGreen", solid("#57BB49")},
        {"SpawnLight", glow("#FFD65A", "#D09A10")},
        {"LightOff", solid("#6A5A4C")},
        {"ButtonOn", glow("#6BD35A", "#1E6A12")},
        {"ButtonOff", solid("#B8463A")},
        {"Particle", glow("#FFFFFF", "#707070")},
    };
  }();
  return entries;
}

void Palette::RegisterBuiltins() {
  // Each added material is a copy, so changing a shared one leaves this table as it was.
  for (const Entry& e : Entries())
    if (!AssetLibrary<Material>::Find(e.name))
      AssetLibrary<Material>::Add(e.name, std::make_shared<Material>(e.material));
}

}  // namespace grel
