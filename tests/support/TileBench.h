#pragma once
// The small board of tile tests, with what level tiles need around it: an object pool, a sound
// back end that records what is played, and helpers that give a tile's model its named parts.
#include <memory>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "support/Board.h"
#include "tileworld/GrelObjectPool.h"

namespace grel::test {

class TileBench {
 public:
  TileBench() {
    RegisterAllTypes();
    auto backend = std::make_unique<SilentAudioBackend>();
    sounds = backend.get();
    Audio::SetBackend(std::move(backend));
    GrelObjectPool::instance.Reset();
    pool = board.world.CreateObject("Pool")->AddComponent<GrelObjectPool>();
  }
  ~TileBench() { Audio::SetBackend(nullptr); }

  // A child of the tile's model (or of `parent`) named `name`.
  SceneObject* AddPart(const LevelTiles& tile, const std::string& name, SceneObject* parent = nullptr) {
    Transform* under = parent ? &parent->GetTransform() : tile.myPrefab.Get();
    return board.world.CreateObject(name, under);
  }
  // A child "AudioSource" of the model with a source on it.
  AudioSource* AddAudio(const LevelTiles& tile, const std::string& clipName = {}) {
    auto* source = AddPart(tile, "AudioSource")->AddComponent<AudioSource>();
    if (!clipName.empty()) source->clip = Clip(clipName);
    return source;
  }
  static std::shared_ptr<AudioClip> Clip(const std::string& name) {
    return std::make_shared<AudioClip>(name, std::vector<float>(AudioClip::kSampleRate / 20, 0.1f));
  }
  // How many times a clip of that name was played.
  int Played(const std::string& name) const {
    int n = 0;
    for (const std::string& c : sounds->PlayedClips()) n += c == name;
    return n;
  }

  // World time in frames of 1/60 s, the tests' usual step.
  static constexpr double kFrame = 1.0 / 60;

  Board board;
  SilentAudioBackend* sounds = nullptr;
  GrelObjectPool* pool = nullptr;
};

}  // namespace grel::test
