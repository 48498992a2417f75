#pragma once
// Opens web addresses for the game's buttons through the engine's safe opener (http and https
// only, never through a shell). Tests put a recorder in its place so nothing is launched.
#include <functional>
#include <string>

namespace grel {

class WebLink {
 public:
  using Opener = std::function<bool(const std::string& url)>;

  // False when the address was refused or could not be opened.
  static bool Open(const std::string& url);
  // An empty opener puts the engine's back.
  static void SetOpener(Opener opener);
};

}  // namespace grel
