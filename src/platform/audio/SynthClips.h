#pragma once
// Puts the game's synthesised clips into the sound library, so scene files and templates can
// name them ("coin", "menuMusic", ...).

namespace grel {

// Adds each clip of Synth::Names() that the library does not hold yet under its name, as a lazy
// clip: its samples are made, or read from the SoundCache, when something first asks for them.
// Calling again adds nothing and keeps the clips already there.
void RegisterSynthClips();

}  // namespace grel
