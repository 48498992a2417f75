/*
 * Turns the XML text of a settings record into typed fields. FromXml walks the root's children
 * once and fills a local record, passing numbers through two strict parsers that must consume the
 * whole trimmed text. The first bad element ends the walk with an error that gives its place, its
 * value and what was expected. The caller's record is assigned only after every check has passed.
 */
#include "tileworld/PatternSettingsContainer.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/CharConv.h"
#include "platform/data/LoadError.h"
#include "platform/data/XmlRecord.h"

namespace grel {
namespace {

constexpr const char* kRoot = "PatternSettingsContainer";
constexpr const char* kDecimal = "a decimal number with '.' as decimal separator";

// from_chars never takes a leading '+', which the XML number types allow.
std::string_view DropPlus(std::string_view s) {
  // "+5" becomes "5", but "+-5" and "++5" stay whole so that the parser refuses them; stripping
  // the plus from "+-5" would let it through as -5.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

bool ParseInt(std::string_view s, int& out) {
  s = DropPlus(XmlRecord::TrimSpace(s));
  int value = 0;
  auto [ptr, ec] = FromChars(s.data(), s.data() + s.size(), value);
  // The end pointer must reach the end of the text: "7x" yields 7 but stops at the x, so it is
  // refused and out keeps its old value.
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size()) return false;
  out = value;
  return true;
}

// Finite values only: an infinite cell size or offset would only spread NaNs through the board.
bool ParseFloat(std::string_view s, float& out) {
  s = DropPlus(XmlRecord::TrimSpace(s));
  float value = 0;
  auto [ptr, ec] = FromChars(s.data(), s.data() + s.size(), value, std::chars_format::general);
  if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace

bool PatternSettingsContainer::FromXml(std::string_view text, PatternSettingsContainer& out, std::string& error) {
  // Owns the parsed tree; the nodes below are mere handles into it, so it must outlive the walk.
  pugi::xml_document doc;
  pugi::xml_node root = XmlRecord::Open(text, kRoot, doc, error);
  if (!root) return false;

  PatternSettingsContainer record;
  bool hasTiledSize = false;
  for (const pugi::xml_node& child : root.children()) {
    if (child.type() != pugi::node_element || !XmlRecord::InNoNamespace(child)) continue;
    const std::string_view name = child.name();
    const std::string value = XmlRecord::TextOf(child);
    // Stays empty while the value is acceptable; a branch that refuses it puts the wording here,
    // and the shared check after the branches reports it.
    std::string expected;
    if (name == "patternPath") {
      record.patternPath = value;
    } else if (name == "levelTilePath") {
      record.levelTilePath = value;
    } else if (name == "tiledSize") {
      hasTiledSize = true;
      if (!ParseFloat(value, record.tiledSize)) expected = kDecimal;
      else if (record.tiledSize <= 0 || record.tiledSize > kMaxTiledSize)
        expected = "a cell edge above 0 and at most " + std::to_string(int(kMaxTiledSize)) + " world units";
    } else if (name == "gridX") {
      // Range is tested only once parsing succeeded, so "abc" and "0" get different messages.
      if (!ParseInt(value, record.gridX)) expected = "an integer";
      else if (record.gridX < 1 || record.gridX > kMaxGridX)
        expected = "a board width from 1 to " + std::to_string(kMaxGridX) + " cells";
    } else if (name == "playerYOffset") {
      if (!ParseFloat(value, record.playerYOffset)) expected = kDecimal;
      else if (std::fabs(record.playerYOffset) > kMaxPlayerYOffset)
        expected = "a height from -" + std::to_string(int(kMaxPlayerYOffset)) + " to " +
                   std::to_string(int(kMaxPlayerYOffset)) + " world units";
    }
    if (!expected.empty()) {
      error = XmlRecord::WhereNode(text, child) + ": element " + QuotedValue(name, '\'') + " holds " + QuotedValue(value, '\'') + ", expected " + expected;
      return false;
    }
  }
  // Without a cell size every tile of a board would land on one point.
  if (!hasTiledSize) {
    error = XmlRecord::WhereNode(text, root) + ": element '" + kRoot + "' has no 'tiledSize', the edge of a cell";
    return false;
  }
  out = std::move(record);
  return true;
}

}  // namespace grel
