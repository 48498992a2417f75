#include "tileworld/PatternSettingsContainer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace grel {
namespace {

constexpr const char* kRoot = "PatternSettingsContainer";
constexpr const char* kDecimal = "a decimal number with '.' as decimal separator";

// pugixml reports byte offsets; people look for lines and columns (both from 1).
std::string Where(std::string_view text, std::ptrdiff_t offset) {
  std::size_t end = std::min<std::size_t>(offset < 0 ? 0 : std::size_t(offset), text.size());
  std::size_t line = 1, lineStart = 0;
  for (std::size_t i = 0; i < end; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return "line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1);
}

std::string WhereNode(std::string_view text, const pugi::xml_node& node) {
  std::ptrdiff_t offset = node.offset_debug();
  return offset < 0 ? std::string("unknown position") : Where(text, offset);
}

// An unprefixed element is in no namespace unless an enclosing default declaration says otherwise.
bool InNoNamespace(pugi::xml_node node) {
  if (std::strchr(node.name(), ':')) return false;
  for (; node && node.type() == pugi::node_element; node = node.parent())
    if (pugi::xml_attribute ns = node.attribute("xmlns")) return *ns.value() == '\0';
  return true;
}

std::string TextOf(const pugi::xml_node& node) {
  std::string text;
  for (const pugi::xml_node& child : node.children())
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  return text;
}

std::string_view TrimXmlSpace(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  std::size_t first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// from_chars never takes a leading '+', which the XML number types allow.
std::string_view DropPlus(std::string_view s) {
  if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

bool ParseInt(std::string_view s, int& out) {
  s = DropPlus(TrimXmlSpace(s));
  int value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return false;
  out = value;
  return true;
}

// Finite values only: an infinite cell size or offset would only spread NaNs through the board.
bool ParseFloat(std::string_view s, float& out) {
  s = DropPlus(TrimXmlSpace(s));
  float value = 0;
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

bool PatternSettingsContainer::FromXml(std::string_view text, PatternSettingsContainer& out, std::string& error) {
  pugi::xml_document doc;
  // UTF-8 only, so that the reported offsets are byte offsets into text.
  pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    error = Where(text, parsed.offset) + ": " + parsed.description();
    return false;
  }
  pugi::xml_node root;
  for (const pugi::xml_node& node : doc.children()) {
    if (node.type() != pugi::node_element) continue;
    // pugixml accepts several top-level elements; XML does not.
    if (root) {
      error = WhereNode(text, node) + ": a second root element '" + node.name() + "'";
      return false;
    }
    root = node;
  }
  if (std::strcmp(root.name(), kRoot) != 0) {
    error = WhereNode(text, root) + ": root element is '" + root.name() + "', expected '" + kRoot + "'";
    return false;
  }
  if (!InNoNamespace(root)) {
    error = WhereNode(text, root) + ": root element '" + kRoot + "' must not be in a namespace";
    return false;
  }

  PatternSettingsContainer record;
  for (const pugi::xml_node& child : root.children()) {
    if (child.type() != pugi::node_element || !InNoNamespace(child)) continue;
    const std::string_view name = child.name();
    const std::string value = TextOf(child);
    std::string expected;
    if (name == "patternPath") {
      record.patternPath = value;
    } else if (name == "levelTilePath") {
      record.levelTilePath = value;
    } else if (name == "tiledSize") {
      if (!ParseFloat(value, record.tiledSize)) expected = kDecimal;
      else if (record.tiledSize <= 0 || record.tiledSize > kMaxTiledSize)
        expected = "a cell edge above 0 and at most " + std::to_string(int(kMaxTiledSize)) + " world units";
    } else if (name == "gridX") {
      if (!ParseInt(value, record.gridX)) expected = "an integer";
      else if (record.gridX < 1 || record.gridX > kMaxGridX)
        expected = "a board width from 1 to " + std::to_string(kMaxGridX) + " cells";
    } else if (name == "playerYOffset") {
      if (!ParseFloat(value, record.playerYOffset)) expected = kDecimal;
    }
    if (!expected.empty()) {
      error = WhereNode(text, child) + ": element '" + std::string(name) + "' holds '" + value + "', expected " + expected;
      return false;
    }
  }
  out = std::move(record);
  return true;
}

}  // namespace grel
