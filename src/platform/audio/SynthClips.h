#pragma once
// Puts the game's synthesised clips into the sound library, so scene files and templates can
// name them ("coin", "menuMusic", ...): the clips of Synth, and the moments of the game modes
// that no tile or character makes ("runStart", "treasure", "runOver") and the run's music loop
// ("runMusic").
#include <string_view>
#include <vector>

namespace grel {

// Synthesises each clip of Synth::Names() and ModeClipNames() that the library does not hold yet
// and adds it under its name; calling again adds nothing and keeps the clips already there.
void RegisterSynthClips();

// The modes' own clips, every one below full scale and silent at both ends; the music loops
// seamlessly, the others are short.
std::vector<std::string_view> ModeClipNames();

}  // namespace grel
