#pragma once
// Reads the names of the layers from the project settings file (resources/ProjectSettings/
// layers.yaml), a map from layer number to name:
//   layers:
//     8: Ground
//     9: Barrier
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace grel {

// Replaces the names in Layers by those of the file (layer 0 stays "Default" unless the file
// names it). False, with the reason in the log and the names left as they were, when the file
// cannot be read or is not such a map; single bad entries are skipped with a warning.
bool LoadLayerNames(const std::filesystem::path& file);

// The (layer, name) entries of a layer file's text, as LoadLayerNames takes them; nothing, with
// the reason ("where:line:column: ...") in the log, for a text that is not such a map.
std::optional<std::vector<std::pair<int, std::string>>> ParseLayerNames(std::string_view text, std::string_view where);

}  // namespace grel
