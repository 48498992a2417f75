#pragma once
// Helpers for the small XML settings records of the resource store: one root element of a fixed
// name in no namespace, whose child elements hold the values. Faults are reported as
// "line L, column C" (both from 1, column in bytes) followed by what is wrong.
#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace grel {

class XmlRecord {
 public:
  // Parses `text` (UTF-8) into `doc` and finds its root, which must be one element named
  // `rootName` in no namespace. On failure returns a null node and sets `error`.
  static pugi::xml_node Open(std::string_view text, const char* rootName, pugi::xml_document& doc,
                             std::string& error);

  // "line L, column C" of a byte offset into `text`, or of where a node starts.
  static std::string Where(std::string_view text, std::ptrdiff_t offset);
  static std::string WhereNode(std::string_view text, const pugi::xml_node& node);
  // An unprefixed element is in no namespace unless an enclosing default declaration says otherwise.
  static bool InNoNamespace(pugi::xml_node node);
  // The element's own text (its text and CDATA children, joined).
  static std::string TextOf(const pugi::xml_node& node);
  // Without leading and trailing XML white space.
  static std::string_view TrimSpace(std::string_view s);
};

}  // namespace grel
