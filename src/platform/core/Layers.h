#pragma once
// Names of the 32 layers (0 to 31) and masks built from them. The names come from the project
// settings file resources/ProjectSettings/layers.yaml; layer 0 is "Default".
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace grel {

// A set of layers, as a designer field (written in files as a list of layer names).
struct LayerMask {
  std::uint32_t value = 0;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  bool operator==(const LayerMask&) const = default;
};

struct Layers {
  static constexpr std::uint32_t kAll = 0xFFFFFFFFu;
  static void SetName(int layer, std::string name);
  static void ClearNames();  // back to only "Default" on layer 0
  // -1 for an unknown name.
  static int NameToLayer(std::string_view name);
  static const std::string& LayerToName(int layer);
  // A mask of the named layers; unknown names are skipped with a warning.
  static std::uint32_t Mask(std::initializer_list<std::string_view> names);
  static std::uint32_t MaskOf(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }
};

}  // namespace grel
