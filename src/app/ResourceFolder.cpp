/*
 * Picks the folder the game loads its resources from. Choose either checks the folder the user
 * named or walks the candidates in order, and Holds decides for both by looking for one marker
 * file. ProgramDir supplies the starting point for the candidates.
 */
#include "app/ResourceFolder.h"

#include <SDL.h>

#include <system_error>

namespace grel {

std::vector<std::filesystem::path> ResourceFolder::Candidates(const std::filesystem::path& programDir) {
  std::vector<std::filesystem::path> out;
  // Without a program folder the two relative paths have nothing to start from, so only the
  // built-in one is tried.
  if (!programDir.empty()) {
    out.push_back((programDir / GREL_RESOURCES_FROM_INSTALLED).lexically_normal());
    out.push_back((programDir / GREL_RESOURCES_FROM_BUILD).lexically_normal());
  }
  out.emplace_back(GREL_RESOURCE_DIR);
  return out;
}

bool ResourceFolder::Holds(const std::filesystem::path& folder) {
  // Passing an error code keeps the check from throwing: a folder that can't be examined counts as
  // not holding the resources.
  std::error_code error;
  return std::filesystem::is_regular_file(folder / "Scenes" / "build.yaml", error);
}

std::optional<std::filesystem::path> ResourceFolder::Find(const std::filesystem::path& programDir) {
  for (const auto& folder : Candidates(programDir))
    if (Holds(folder)) return folder;
  return std::nullopt;
}

std::optional<std::filesystem::path> ResourceFolder::Choose(const std::optional<std::filesystem::path>& given,
                                                            const std::filesystem::path& programDir,
                                                            std::string& error) {
  // A named folder that fails is an error, with no fall back to the candidates, so a mistyped path
  // can't quietly load other resources.
  if (given) {
    if (Holds(*given)) return *given;
    error = "--resources " + given->string() + ": no game resources there (no Scenes/build.yaml)";
    return std::nullopt;
  }
  if (auto found = Find(programDir)) return found;
  error = "No resources found (--resources DIR names them); looked in:";
  for (const auto& folder : Candidates(programDir)) error += "\n  " + folder.string();
  return std::nullopt;
}

std::filesystem::path ResourceFolder::ProgramDir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  // SDL hands over ownership of the string, so it is copied into the path before being freed.
  std::filesystem::path dir(base);
  SDL_free(base);
  return dir;
}

}  // namespace grel
