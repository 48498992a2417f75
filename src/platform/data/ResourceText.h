#pragma once
// Text assets of the resource store, by resource path (no extension: "XML/patternSettings").
#include <cstdint>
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
  // No hand-made resource comes near this; a larger file is not ours and is never read into memory.
  static constexpr std::uintmax_t kMaxBytes = 8u << 20;

  // The whole text of the asset; nothing when it does not exist, or (with the reason in the log)
  // when it cannot be read or is larger than kMaxBytes.
  static std::optional<std::string> Load(std::string_view resourcePath);
  // The whole text of any file, at most maxBytes long; nothing, with `error` set, otherwise.
  static std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& error,
                                             std::uintmax_t maxBytes = kMaxBytes);
};

}  // namespace grel
