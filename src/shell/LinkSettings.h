#pragma once
// The web addresses the application opens that belong to no scene, read once from the resource
// "Settings/links" (YAML):
//
//   # Web addresses the game opens; http and https only.
//   publisherSite: https://www.example.com/
//
// Unknown keys, a value that is not one piece of text, or a file that is not a map are refused
// whole with the file's path, the line and the reason in the log; the addresses then stay
// empty. Whether an address may be opened (http and https only) is decided when it is opened.
#include <string>
#include <string_view>

namespace grel {

struct LinkSettings {
  static constexpr const char* kResourcePath = "Settings/links";

  std::string publisherSite;

  // Reads the whole text; false with `error` ("line L, column C: reason") on failure, `out`
  // then untouched.
  static bool FromYaml(std::string_view text, LinkSettings& out, std::string& error);
  // The settings of the resource store, loaded on first use.
  static const LinkSettings& Current();
  // Forgets the loaded settings (tests switch resource roots).
  static void Reset();
};

}  // namespace grel
