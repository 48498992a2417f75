/*
 * Keeps one table of 32 names, where the index is the layer number and the bit position in a mask.
 * An unnamed layer holds an empty string.
 */
#include "platform/core/Layers.h"

#include <array>

#include "platform/core/Log.h"

namespace grel {
namespace {
// Built on first use, so static initialisers elsewhere can call in at any time.
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    return n;
  }();
  return names;
}
}  // namespace

void Layers::SetName(int layer, std::string name) {
  if (layer < 0 || layer > 31) return;
  Names()[layer] = std::move(name);
}

void Layers::ClearNames() {
  for (auto& n : Names()) n.clear();
  Names()[0] = "Default";
}

int Layers::NameToLayer(std::string_view name) {
  // Without this check an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < 32 ? Names()[layer] : none;
}

std::uint32_t Layers::Mask(std::initializer_list<std::string_view> names) {
  std::uint32_t mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    if (l < 0) Log::Warning("Unknown layer \"" + std::string(n) + "\"");
    else mask |= 1u << l;
  }
  // With layer 3 named "Water", the names "Default" and "Water" give 1 | 8 = 9.
  return mask;
}

}  // namespace grel
