/*
 * Turns a layer settings text into checked (layer, name) pairs and installs them in the global
 * layer table. Loading runs in two stages, so the table is touched only once the whole text has
 * parsed. A text of the wrong shape ends the load, while a bad entry costs only itself.
 */
#include "platform/physics/LayerNames.h"

#include <yaml-cpp/yaml.h>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/data/LoadError.h"
#include "platform/data/ResourceText.h"
#include "platform/data/YamlText.h"

namespace grel {

std::optional<std::vector<std::pair<int, std::string>>> ParseLayerNames(std::string_view text, std::string_view where) {
  const std::string path(where);
  YAML::Node layers;
  try {
    const char* shape = "layer names must be a map under \"layers\" from layer number to name";
    const YAML::Node root = YamlText::Parse(text);
    if (!root.IsMap() || !root["layers"]) FailAt(root, shape);
    layers = root["layers"];
    if (!layers.IsMap()) FailAt(layers, shape);
  } catch (const LoadError& e) {
    Log::Error("Layer names could not be read: " + e.Describe(path));
    return std::nullopt;
  }
  std::vector<std::pair<int, std::string>> names;
  for (const auto& entry : layers) {
    int layer = -1;
    std::string name;
    try {
      layer = entry.first.as<int>();
      name = entry.second.as<std::string>();
    } catch (const YAML::Exception&) {
      // The number may already be read when the name fails, as in "8: [a, b]"; resetting it sends
      // the entry to the range check below.
      layer = -1;
    }
    // Marks count lines from 0, the log from 1.
    const int line = entry.first.Mark().line + 1;
    if (layer < 0 || layer > 31 || name.empty()) {
      Log::Warning(path + ":" + std::to_string(line) + ": a layer entry needs a number from 0 to 31 and a name");
      continue;
    }
    // Compared with accepted entries only, so the first one wins: after "8: Ground", both "9:
    // Ground" and "8: Barrier" are skipped.
    bool duplicate = false;
    for (const auto& [l, n] : names) duplicate = duplicate || n == name || l == layer;
    if (duplicate) {
      Log::Warning(path + ":" + std::to_string(line) + ": layer " + std::to_string(layer) + " " + QuotedValue(name) +
                   " repeats a number or a name and is skipped");
      continue;
    }
    names.emplace_back(layer, std::move(name));
  }
  return names;
}

bool LoadLayerNames(const std::filesystem::path& file) {
  std::string error;
  const std::optional<std::string> text = ResourceText::ReadFile(file, error);
  if (!text) {
    Log::Error("Layer names could not be read: " + error);
    return false;
  }
  auto names = ParseLayerNames(*text, file.string());
  if (!names) return false;
  // Cleared only after both failure returns, so a failed load keeps the old names.
  Layers::ClearNames();
  for (auto& [layer, name] : *names) Layers::SetName(layer, std::move(name));
  return true;
}

}  // namespace grel
