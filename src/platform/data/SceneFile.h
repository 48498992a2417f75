#pragma once
// Scene and template files (YAML, under resources/).
//
//   objects:                      # a scene: its root objects (a template file has `object:`)
//     - name: Main Camera
//       id: camera                # optional: a name for references
//       tag: MainCamera
//       layer: Default            # a layer name or number
//       active: true
//       position: [0, 10, -6]     # local values
//       euler: [55, -90, 0]
//       scale: [1, 1, 1]
//       template: Templates/Pot   # optional: this object is a copy of a template; its
//                                 # components below then override the copy's fields
//       components:
//         - type: Camera
//           fieldOfView: 50       # field values, see FieldCodec.h
//       children:
//         - name: ...
//
// References name objects of the same file by id or by a path of names from a root
// ({object: "Board/Start_Symbol"}), templates by resource path ({template: "Templates/Pot"}).
// A file that breaks the format is refused whole with its path, line, column and reason in the log:
// beyond what YamlText refuses (YamlText.h), an unknown key, type or field, a value of the wrong
// kind, a number that is not finite, a component type listed twice on one object, a reference
// that finds nothing, and more than 20,000 objects (template copies counted whole).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/World.h"

namespace grel {

class SceneFile {
 public:
  // Builds the scene file at "Scenes/<name>" into the world; false (and nothing built) on error.
  static bool LoadScene(World& world, const std::string& sceneName);
  // Builds scene text into the world; `where` names it in errors.
  static bool BuildScene(World& world, std::string_view text, std::string_view where);
  // Builds a template from text; null on error.
  static SceneObject* BuildTemplate(std::string_view text, std::string_view where);
  // Writes an object tree in the template form (for tools and round trips).
  static std::string WriteTemplate(const SceneObject& root);
  // The build list of scenes from resources/Scenes/build.yaml (`scenes: [Splash, Menu, ...]`);
  // empty, with the error in the log, when the file is missing or malformed.
  static std::vector<std::string> LoadBuildList();
  // The build list from text (names non-empty, each once); `where` names it in errors.
  static std::vector<std::string> ParseBuildList(std::string_view text, std::string_view where);
};

}  // namespace grel
