#pragma once
// Puts the game's synthesised clips into the sound library, so scene files and templates can
// name them ("coin", "menuMusic", ...).
namespace grel {

// Synthesises each clip of Synth::Names() that the library does not hold yet and adds it under
// its name; calling again adds nothing and keeps the clips already there.
void RegisterSynthClips();

}  // namespace grel
