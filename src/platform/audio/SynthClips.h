#pragma once
// Puts the game's synthesised clips into the sound library, so scene files and templates can
// name them ("coin", "menuMusic", ...).
#include <initializer_list>
#include <string_view>

namespace grel {

// Adds each clip of Synth::Names() that the library does not hold yet under its name, as a lazy
// clip: its samples are made, or read from the SoundCache, when something first asks for them.
// Calling again adds nothing and keeps the clips already there.
void RegisterSynthClips();

// Starts making the named synthesised clips that are not made yet, each on a thread of its own
// (AudioClip::MakeAhead): those the first screens play, so that a first start synthesises
// nothing inside a frame. Only these: every clip made at once would hold all their samples.
void MakeSynthClipsAhead(std::initializer_list<std::string_view> names);

}  // namespace grel
