#pragma once
// Text assets of the resource store, by resource path (no extension: "XML/patternSettings").
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace grel {

class ResourceText {
 public:
  // The folder every resource path is relative to (the game's resources/ folder).
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  // The file that a resource path names: the path itself if it exists, else the path with the
  // first of .xml, .yaml, .txt that exists. Paths that leave the root ("..", absolute) are refused.
  static std::optional<std::filesystem::path> Locate(std::string_view resourcePath);
  // The whole text of the asset, or nothing when it does not exist.
  static std::optional<std::string> Load(std::string_view resourcePath);
};

}  // namespace grel
