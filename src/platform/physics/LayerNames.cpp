#include "platform/physics/LayerNames.h"

#include <utility>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"

namespace grel {

bool LoadLayerNames(const std::filesystem::path& file) {
  const std::string path = file.string();
  YAML::Node root;
  try {
    root = YAML::LoadFile(path);
  } catch (const YAML::Exception& e) {
    Log::Error("Layer names could not be read from " + path + ": " + e.what());
    return false;
  }
  const YAML::Node layers = root["layers"];
  if (!layers || !layers.IsMap()) {
    Log::Error("Layer names in " + path + " must be a map under \"layers\" from layer number to name");
    return false;
  }
  std::vector<std::pair<int, std::string>> names;
  for (const auto& entry : layers) {
    int layer = -1;
    std::string name;
    try {
      layer = entry.first.as<int>();
      name = entry.second.as<std::string>();
    } catch (const YAML::Exception&) {
      layer = -1;
    }
    const int line = entry.first.Mark().line + 1;
    if (layer < 0 || layer > 31 || name.empty()) {
      Log::Warning(path + ":" + std::to_string(line) + ": a layer entry needs a number from 0 to 31 and a name");
      continue;
    }
    bool duplicate = false;
    for (const auto& [l, n] : names) duplicate = duplicate || n == name || l == layer;
    if (duplicate) {
      Log::Warning(path + ":" + std::to_string(line) + ": layer " + std::to_string(layer) + " \"" + name +
                   "\" repeats a number or a name and is skipped");
      continue;
    }
    names.emplace_back(layer, std::move(name));
  }
  Layers::ClearNames();
  for (auto& [layer, name] : names) Layers::SetName(layer, std::move(name));
  return true;
}

}  // namespace grel
