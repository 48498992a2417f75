/*
 * Registers AudioSource and the values of SoundGroup under text names, so that the type registry
 * can reach the fields and methods listed here by name.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/data/FieldCodec.h"

namespace grel {

void RegisterAudioTypes() {
  // These names belong to the enum type of the group field below.
  RegisterEnum<SoundGroup>({{SoundGroup::Effects, "Effects"}, {SoundGroup::Music, "Music"}});
  TypeRegistry::Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("playOnCreate", &AudioSource::playOnCreate)
      .Field("group", &AudioSource::group)
      .Field("pan", &AudioSource::pan)
      .Field("panByPlace", &AudioSource::panByPlace)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

}  // namespace grel
