/*
 * Turns the settings XML into a filled record by walking the root's children once and matching
 * each against a table that pairs an element name with its field and the form its value must have.
 * Misfit runs the check for a form and supplies the wording for the error message. Values collect
 * in a local record, which reaches the caller only after both the walk and a final search for
 * missing elements succeed.
 */
#include "android/AndroidSettingsContainer.h"

#include <array>
#include <cstddef>

#include "platform/data/LoadError.h"
#include "platform/data/XmlRecord.h"

namespace grel {
namespace {

constexpr const char* kRoot = "AndroidSettingsContainer";

enum class Form { LowerHex14, LowerHex32, UpperHex32, Text, Link };

struct Element {
  const char* name;
  std::string AndroidSettingsContainer::*field;
  Form form;
};

// The row order decides which missing element is reported first, and the array size also sets the
// length of the seen list in FromXml.
constexpr std::array<Element, 8> kElements{{
    {"adAppId", &AndroidSettingsContainer::adAppId, Form::LowerHex14},
    {"adAppKey", &AndroidSettingsContainer::adAppKey, Form::LowerHex32},
    {"interstitialPlacementId", &AndroidSettingsContainer::interstitialPlacementId, Form::LowerHex14},
    {"fullScreenPlacementId", &AndroidSettingsContainer::fullScreenPlacementId, Form::LowerHex14},
    {"bannerPlacementId", &AndroidSettingsContainer::bannerPlacementId, Form::LowerHex14},
    {"analyticsAppId", &AndroidSettingsContainer::analyticsAppId, Form::UpperHex32},
    {"analyticsChannel", &AndroidSettingsContainer::analyticsChannel, Form::Text},
    {"shareLink", &AndroidSettingsContainer::shareLink, Form::Link},
}};

bool IsHex(std::string_view s, std::size_t length, bool upper) {
  if (s.size() != length) return false;
  for (char c : s) {
    const bool digit = c >= '0' && c <= '9';
    // Only one case of letter passes: with upper set, "A" is accepted and "a" is refused, while
    // digits pass either way.
    const bool letter = upper ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f');
    if (!digit && !letter) return false;
  }
  return true;
}

// The link goes to other apps as it stands: no spaces or control characters in it.
bool IsLink(std::string_view s) {
  if (s.empty()) return true;
  if (!s.starts_with("https://") && !s.starts_with("http://")) return false;
  const std::size_t host = s.find("//") + 2;
  if (host >= s.size()) return false;
  // Read as unsigned, so that bytes of 0x80 and above are not negative where char is signed and
  // refused as control characters.
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

// What the value should have been, or null when it is right.
const char* Misfit(std::string_view value, Form form) {
  switch (form) {
    case Form::LowerHex14: return IsHex(value, 14, false) ? nullptr : "14 lowercase hexadecimal digits";
    case Form::LowerHex32: return IsHex(value, 32, false) ? nullptr : "32 lowercase hexadecimal digits";
    case Form::UpperHex32: return IsHex(value, 32, true) ? nullptr : "32 uppercase hexadecimal digits";
    case Form::Text: return value.empty() ? "a text" : nullptr;
    case Form::Link: return IsLink(value) ? nullptr : "nothing, or an http:// or https:// link without spaces";
  }
  return nullptr;
}

}  // namespace

bool AndroidSettingsContainer::FromXml(std::string_view text, AndroidSettingsContainer& out, std::string& error) {
  pugi::xml_document doc;
  pugi::xml_node root = XmlRecord::Open(text, kRoot, doc, error);
  if (!root) return false;

  AndroidSettingsContainer record;
  // A default node tests false, meaning not seen yet. A stored one also gives the position of the
  // first occurrence for the duplicate message.
  std::array<pugi::xml_node, kElements.size()> seen{};
  for (const pugi::xml_node& child : root.children()) {
    if (child.type() != pugi::node_element || !XmlRecord::InNoNamespace(child)) continue;
    const std::string_view name = child.name();
    for (std::size_t i = 0; i < kElements.size(); ++i) {
      if (name != kElements[i].name) continue;
      if (seen[i]) {
        error = XmlRecord::WhereNode(text, child) + ": element " + QuotedValue(name, '\'') + " is given again (first at " +
                XmlRecord::WhereNode(text, seen[i]) + ")";
        return false;
      }
      seen[i] = child;
      const std::string whole = XmlRecord::TextOf(child);
      const std::string value(XmlRecord::TrimSpace(whole));
      if (const char* expected = Misfit(value, kElements[i].form)) {
        error = XmlRecord::WhereNode(text, child) + ": element " + QuotedValue(name, '\'') + " holds " + QuotedValue(value, '\'') +
                ", expected " + expected;
        return false;
      }
      record.*kElements[i].field = value;
    }
  }
  // Presence is what counts here: an empty shareLink element was stored in seen and passes, while
  // leaving the element out fails.
  for (std::size_t i = 0; i < kElements.size(); ++i)
    if (!seen[i]) {
      error = XmlRecord::WhereNode(text, root) + ": element " + QuotedValue(kElements[i].name, '\'') + " is missing";
      return false;
    }
  out = std::move(record);
  return true;
}

}  // namespace grel
