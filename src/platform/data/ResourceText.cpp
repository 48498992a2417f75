/*
 * Finds text files under a root folder by resource name and reads them whole into memory. Load
 * asks Locate for the path and hands it to ReadFile, which refuses files over a size limit. A name
 * that matches no file gives an empty result without a log entry, while a file that was found but
 * cannot be read is logged.
 */
#include "platform/data/ResourceText.h"

#include <fstream>

#include "platform/core/Log.h"

namespace grel {
namespace {
std::filesystem::path gRoot = "resources";

// Joining an absolute path to gRoot would discard the root. Any ".." part is refused, even in
// "a/../b", which would end up inside.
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
  // The extension is appended, not replaced: "menu" tries menu.xml before menu.yaml, and "a.b"
  // becomes a.b.xml.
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
  std::string error;
  auto text = ReadFile(*file, error);
  if (!text) Log::Error(error);
  return text;
}

std::optional<std::string> ResourceText::ReadFile(const std::filesystem::path& file, std::string& error,
                                                  std::uintmax_t maxBytes) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) {
    error = file.string() + ": cannot be read (" + ec.message() + ")";
    return std::nullopt;
  }
  if (size > maxBytes) {
    error = file.string() + ": the file is " + std::to_string(size) + " bytes, more than the " +
            std::to_string(maxBytes) + " it may have; it is not read";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text;
  text.resize(std::size_t(size));
  if (in) in.read(text.data(), std::streamsize(size));
  // A file that shrank after its size was taken gives a short read and is refused instead of being
  // returned padded with zero bytes.
  if (!in || std::size_t(in.gcount()) != text.size()) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  return text;
}

}  // namespace grel
