// Pattern files (resources/Patterns/, --pattern FILE): whatever text comes in is read into a
// template or refused with its place, never a crash, a hang or a half-built template.
// The target brings its own small resource folder (two tiles, a character, the shared legend and
// dressing)
// and a component with a field of each shape a legend entry can set, so that the grid, the
// legend and the per-cell settings are all reached without the game's resources or its tiles:
// it needs the engine's core and data readers, src/patterns/PatternFile.cpp and Pattern.cpp.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

#include "patterns/PatternFile.h"
#include "patterns/Pattern.h"
#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "tileworld/PatternSettings.h"

using namespace grel;

namespace {

class FuzzWiring : public Behaviour {
 public:
  int count = 0;
  float rate = 0;
  Ref<Transform> one;
  std::vector<Ref<Transform>> targets;
};

bool SetUp() {
  Log::SetEcho(false);
  Pattern::Register();
  TypeRegistry::Register<FuzzWiring>("Wiring")
      .Field("count", &FuzzWiring::count)
      .Field("rate", &FuzzWiring::rate)
      .Field("one", &FuzzWiring::one)
      .Field("targets", &FuzzWiring::targets);
  const auto root = std::filesystem::temp_directory_path() / ("grel-fuzz-pattern-" + std::to_string(getpid()));
  std::filesystem::create_directories(root / "Templates" / "Tiles");
  std::filesystem::create_directories(root / "Templates" / "Characters");
  std::filesystem::create_directories(root / "Templates" / "Dungeon");
  std::ofstream(root / "Templates" / "Tiles" / "Ground.yaml") << "object: {name: Ground}\n";
  std::ofstream(root / "Templates" / "Tiles" / "Switch.yaml") << "object: {name: Switch, components: [{type: Wiring}]}\n";
  std::ofstream(root / "Templates" / "Characters" / "Foe.yaml") << "object: {name: Foe, components: [{type: Wiring}]}\n";
  std::ofstream(root / "PatternLegend.yaml")
      << "legend:\n  \".\": none\n  \"#\": Ground\n  w: {tile: Switch, count: 2, targets: {cells: \"#\"}}\n"
         "  e: {tile: Ground, enemy: {template: Foe, rate: 0.5}}\n";
  std::ofstream(root / "Templates" / "Dungeon" / "Ledge.yaml") << "object: {name: Ledge}\n";
  std::ofstream(root / "Templates" / "Dungeon" / "Pit.yaml") << "object: {name: Pit}\n";
  std::ofstream(root / "PatternDressing.yaml") << "dressing: {ledge: Ledge, pit: Pit}\n";
  ResourceText::SetRoot(root);
  PatternSettings::tiledSize = 2;
  PatternSettings::gridX = 0;  // any width up to the reader's own limit
  PatternSettings::playerYOffset = 1;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = SetUp();
  (void)ready;
  PatternLayout layout;
  PatternError error;
  if (PatternFile::Read(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.yaml", layout, error)) {
    // Every cell the layout names is an object of the template it built.
    for (const PatternCell& cell : layout.cells)
      if (cell.tile && &cell.tile->GetTransform().Root() != &layout.root->GetTransform()) __builtin_trap();
    std::vector<SceneObject*> tree;
    for (Transform* t : layout.root->FindAllInChildren<Transform>(true)) tree.push_back(&t->GetSceneObject());
    TemplateStore::Discard(tree);
  } else if (layout.root || error.reason.empty()) {
    __builtin_trap();  // a refusal keeps nothing and says why
  }
  Log::ClearCapture();
  return 0;
}
