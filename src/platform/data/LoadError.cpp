#include "platform/data/LoadError.h"

#include <yaml-cpp/yaml.h>

namespace grel {

std::string LoadError::Describe(std::string_view where) const {
  std::string place(where);
  if (line > 0) place += ":" + std::to_string(line) + ":" + std::to_string(column);
  return place + ": " + what();
}

void FailAt(const YAML::Node& node, const std::string& reason) {
  YAML::Mark mark = node.Mark();
  bool known = mark.line >= 0;
  throw LoadError(reason, known ? mark.line + 1 : 0, known ? mark.column + 1 : 0);
}

}  // namespace grel
