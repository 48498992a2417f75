/*
 * Parses a small YAML map into link settings and keeps one loaded copy for the whole process.
 * Current loads it on the first call and returns the same object until Reset drops it. Text that
 * cannot be used is logged and leaves the default settings in place.
 */
#include "shell/LinkSettings.h"

#include <optional>

#include <yaml-cpp/yaml.h>

#include "platform/core/Log.h"
#include "platform/data/LoadError.h"
#include "platform/data/ResourceText.h"
#include "platform/data/YamlText.h"

namespace grel {
namespace {

// yaml-cpp counts lines and columns from 0 and marks an unknown position with -1; people count
// from 1.
std::string At(const YAML::Mark& mark) {
  if (mark.line < 0) return "unknown position";
  return "line " + std::to_string(mark.line + 1) + ", column " + std::to_string(mark.column + 1);
}

std::optional<LinkSettings>& Loaded() {
  static std::optional<LinkSettings> loaded;
  return loaded;
}

}  // namespace

bool LinkSettings::FromYaml(std::string_view text, LinkSettings& out, std::string& error) {
  YAML::Node root;
  try {
    root = YamlText::Parse(text);
  } catch (const LoadError& e) {
    error = "line " + std::to_string(e.line) + ", column " + std::to_string(e.column) + ": " + e.what();
    return false;
  }
  LinkSettings read;
  // An empty document is valid and gives the defaults.
  if (root.IsNull()) {
    out = read;
    return true;
  }
  if (!root.IsMap()) {
    error = At(root.Mark()) + ": expected a map of names to web addresses";
    return false;
  }
  for (const auto& entry : root) {
    const std::string key = entry.first.Scalar();
    if (key != "publisherSite") {
      error = At(entry.first.Mark()) + ": unknown setting " + QuotedValue(key) + " (known: publisherSite)";
      return false;
    }
    if (!entry.second.IsScalar()) {
      error = At(entry.second.Mark()) + ": " + key + " must be one web address";
      return false;
    }
    read.publisherSite = entry.second.Scalar();
  }
  // Copied out only once every entry has passed, so a failure part way leaves `out` untouched.
  out = read;
  return true;
}

const LinkSettings& LinkSettings::Current() {
  std::optional<LinkSettings>& loaded = Loaded();
  if (loaded) return *loaded;
  // Filled before loading, so a failed load is remembered as well: later calls return the defaults
  // without trying or logging again.
  loaded.emplace();
  const std::optional<std::string> text = ResourceText::Load(kResourcePath);
  if (!text) {
    Log::Error(std::string("LinkSettings: no resource ") + kResourcePath + "; no web address is opened");
    return *loaded;
  }
  std::string error;
  if (!FromYaml(*text, *loaded, error)) {
    const auto file = ResourceText::Locate(kResourcePath);
    Log::Error("LinkSettings: " + (file ? file->string() : std::string(kResourcePath)) + ": " + error +
               "; no web address is opened");
  }
  return *loaded;
}

// This destroys the object Current returned, so a reference to it must not be kept across the
// call.
void LinkSettings::Reset() { Loaded().reset(); }

}  // namespace grel
