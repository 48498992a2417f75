#pragma once
// The one way our readers turn YAML text into nodes (scene, template, pattern, layer and build
// files). yaml-cpp alone takes keys that are maps or lists, keeps both entries of a key given
// twice, follows an alias into the node that holds it (a cycle) and expands aliases without
// bound (a few hundred bytes can stand for millions of values). The text is therefore walked
// once as a stream of events and refused, before any node exists, when:
//   - it is not well-formed YAML, or holds more than one document;
//   - a key is a map, a list, an alias of one, or empty;
//   - a key is given twice in one map (the error names both lines);
//   - an alias stands inside the node it names;
//   - it passes a limit (below) that no hand-made file reaches. Aliases count as what they stand
//     for, so chains and "bombs" of aliases meet the same limits as the values they expand to.
#include <cstddef>
#include <string_view>

#include <yaml-cpp/yaml.h>

#include "platform/data/LoadError.h"

namespace grel {

struct YamlLimits {
  std::size_t maxBytes = 4u << 20;  // the text
  int maxDepth = 64;                // maps and lists inside one another, aliases expanded
  std::size_t maxNodes = 250000;    // values of every kind, aliases expanded
};

class YamlText {
 public:
  // The document's root (null for an empty text). Throws LoadError, with the line and column of
  // the fault, for any of the reasons above.
  static YAML::Node Parse(std::string_view text, const YamlLimits& limits = {});
};

}  // namespace grel
