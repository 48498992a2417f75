#pragma once
// The templates of the resource store: object trees loaded once from their files and never
// changed; the game copies them into the world (World::Copy).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"

namespace grel {

class TemplateStore {
 public:
  // The template at a resource path ("Templates/Pot"), loaded on first use; null (with the
  // error in the log) when it is missing or malformed.
  static SceneObject* Load(std::string_view resourcePath);
  // Every template file under a folder, in path order; malformed files are skipped (each with
  // its error in the log).
  static std::vector<SceneObject*> LoadAll(std::string_view folder);
  // The resource paths of the template files under a folder, in path order (what LoadAll
  // loads), for loading them a few at a time ahead of need; a warning and none for no folder.
  static std::vector<std::string> ListAll(std::string_view folder);
  // The resource path a template root was loaded from, or empty.
  static std::string PathOf(const SceneObject* templateRoot);
  // Another template file format: files whose text `claims` accepts are built by `read` (null
  // on error, with the error logged) instead of as template files. A second format of the same
  // name replaces the first. Pattern files are one.
  using FormatClaims = std::function<bool(std::string_view text)>;
  using FormatReader = std::function<SceneObject*(std::string_view text, std::string_view file)>;
  static void AddFormat(std::string name, FormatClaims claims, FormatReader read);

  // Forgets every template (tests switch resource roots).
  static void Clear();

  // A new empty template object owned by the store (the file loader builds with it).
  static SceneObject* NewObject(std::string name);
  // Frees template objects that a failed load created.
  static void Discard(const std::vector<SceneObject*>& objects);
};

}  // namespace grel
