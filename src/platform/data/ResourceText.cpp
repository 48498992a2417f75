#include "platform/data/ResourceText.h"

#include <fstream>
#include <sstream>

namespace grel {
namespace {
std::filesystem::path gRoot = "resources";

bool StaysInside(const std::filesystem::path& relative) {
  if (relative.is_absolute() || relative.has_root_name()) return false;
  for (const auto& part : relative)
    if (part == "..") return false;
  return true;
}
}  // namespace

void ResourceText::SetRoot(const std::filesystem::path& root) { gRoot = root; }
const std::filesystem::path& ResourceText::Root() { return gRoot; }

std::optional<std::filesystem::path> ResourceText::Locate(std::string_view resourcePath) {
  std::filesystem::path relative(resourcePath);
  if (resourcePath.empty() || !StaysInside(relative)) return std::nullopt;
  std::filesystem::path base = gRoot / relative;
  std::error_code ec;
  if (std::filesystem::is_regular_file(base, ec)) return base;
  for (const char* ext : {".xml", ".yaml", ".txt"}) {
    std::filesystem::path candidate = base;
    candidate += ext;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> ResourceText::Load(std::string_view resourcePath) {
  auto file = Locate(resourcePath);
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace grel
