/*
 * Parses XML text with pugixml and hands back its root element only when there is exactly one,
 * with the expected name and no namespace. The other functions help to read the nodes and turn
 * byte offsets into positions for error messages, which needs the same text that was parsed.
 */
#include "platform/data/XmlRecord.h"

#include <algorithm>
#include <cstring>

#include "platform/data/LoadError.h"

namespace grel {

std::string XmlRecord::Where(std::string_view text, std::ptrdiff_t offset) {
  // pugixml reports byte offsets; people look for lines and columns.
  std::size_t end = std::min<std::size_t>(offset < 0 ? 0 : std::size_t(offset), text.size());
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < end; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

std::string XmlRecord::WhereNode(std::string_view text, const pugi::xml_node& node) {
  std::ptrdiff_t offset = node.offset_debug();
  return offset < 0 ? std::string("unknown position") : Where(text, offset);
}

// A prefix counts as a namespace. Otherwise the nearest xmlns on the element or its ancestors
// decides, and an empty one cancels those further out.
bool XmlRecord::InNoNamespace(pugi::xml_node node) {
  if (std::strchr(node.name(), ':')) return false;
  for (; node && node.type() == pugi::node_element; node = node.parent())
    if (pugi::xml_attribute ns = node.attribute("xmlns")) return *ns.value() == '\0';
  return true;
}

// Only direct children count: 'ab<i>x</i>cd' gives 'abcd'.
std::string XmlRecord::TextOf(const pugi::xml_node& node) {
  std::string text;
  for (const pugi::xml_node& child : node.children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  return text;
}

// The result is a view into s and must not outlive its characters.
std::string_view XmlRecord::TrimSpace(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  std::size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// The returned node points into doc, so doc must outlive it. On failure the node is empty and
// error is set; on success error is left alone.
pugi::xml_node XmlRecord::Open(std::string_view text, const char* rootName, pugi::xml_document& doc,
                               std::string& error) {
  // UTF-8 only, so that the reported offsets are byte offsets into text.
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    error = Where(text, parsed.offset) + ": " + parsed.description();
    return {};
  }
  pugi::xml_node root;
  for (const pugi::xml_node& node : doc.children()) {
    if (node.type() != pugi::node_element) continue;
    // pugixml accepts several top-level elements; XML does not.
    if (root) {
      error = WhereNode(text, node) + ": a second root element " + QuotedValue(node.name(), '\'');
      return {};
    }
    root = node;
  }
  if (std::strcmp(root.name(), rootName) != 0) {
    error = WhereNode(text, root) + ": root element is " + QuotedValue(root.name(), '\'') + ", expected " + QuotedValue(rootName, '\'');
    return {};
  }
  if (!InNoNamespace(root)) {
    error = WhereNode(text, root) + ": root element '" + rootName + "' must not be in a namespace";
    return {};
  }
  return root;
}

}  // namespace grel
