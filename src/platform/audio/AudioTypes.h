#pragma once
namespace grel {

// Registers the sound components: AudioSource with its fields (clip by sound name, loop,
// volume, playOnCreate) and its methods Play and Stop by name.
void RegisterAudioTypes();

}  // namespace grel
