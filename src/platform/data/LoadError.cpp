/*
 * Words the errors that refuse a data file: FailAt throws at a YAML node's place, and Describe and
 * QuotedValue make the text.
 */
#include "platform/data/LoadError.h"

#include <yaml-cpp/yaml.h>

namespace grel {

std::string LoadError::Describe(std::string_view where) const {
  std::string place(where);
  if (line > 0) place += ":" + std::to_string(line) + ":" + std::to_string(column);
  return place + ": " + what();
}

std::string QuotedValue(std::string_view value, char quote) {
  std::size_t shown = value.size();
  if (shown > kQuotedValueBytes) {
    // When byte 80 is the second of a two-byte character, the cut moves back to 79.
    shown = kQuotedValueBytes;
    // Back to the first byte of a UTF-8 character, so the cut leaves no half of one.
    while (shown > 0 && (static_cast<unsigned char>(value[shown]) & 0xC0) == 0x80) --shown;
  }
  std::string out(1, quote);
  for (char c : value.substr(0, shown)) {
    const auto u = static_cast<unsigned char>(c);
    out += u < 0x20 || u == 0x7f ? '?' : c;
  }
  out += quote;
  if (shown < value.size()) {
    out.insert(out.size() - 1, "...");
    out += " (" + std::to_string(value.size()) + " bytes)";
  }
  return out;
}

void FailAt(const YAML::Node& node, const std::string& reason) {
  // yaml-cpp counts lines and columns from 0 and gives -1 for no mark, so known places get +1.
  YAML::Mark mark = node.Mark();
  bool known = mark.line >= 0;
  throw LoadError(reason, known ? mark.line + 1 : 0, known ? mark.column + 1 : 0);
}

}  // namespace grel
