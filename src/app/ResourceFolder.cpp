/*
 * Finds the resource folder by trying a few fixed places, two of them relative to the running
 * program.
 */
#include "app/ResourceFolder.h"

#include <SDL.h>

#include <system_error>

namespace grel {

std::vector<std::filesystem::path> ResourceFolder::Candidates(const std::filesystem::path& programDir) {
  std::vector<std::filesystem::path> out;
  // With an empty program folder these paths would be resolved against the current directory, so
  // they are left out.
  if (!programDir.empty()) {
    out.push_back((programDir / GREL_RESOURCES_FROM_INSTALLED).lexically_normal());
    out.push_back((programDir / GREL_RESOURCES_FROM_BUILD).lexically_normal());
  }
  out.emplace_back(GREL_RESOURCE_DIR);
  return out;
}

std::optional<std::filesystem::path> ResourceFolder::Find(const std::filesystem::path& programDir) {
  for (const auto& folder : Candidates(programDir)) {
    // Passing an error code makes an unreadable place count as a miss instead of throwing.
    std::error_code error;
    if (std::filesystem::is_regular_file(folder / "Scenes" / "build.yaml", error)) return folder;
  }
  return std::nullopt;
}

std::filesystem::path ResourceFolder::ProgramDir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path dir(base);
  // SDL hands over ownership of the string; dir holds its own copy by now.
  SDL_free(base);
  return dir;
}

}  // namespace grel
