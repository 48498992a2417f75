#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <memory>

#include "platform/core/Log.h"

namespace grel {
namespace {
#if defined(__linux__) && !defined(__ANDROID__)
// The ALSA library prints every step of a failed probe to stderr (a dozen lines on a machine
// with no sound card), while SDL reports the failure itself and we warn once. Its error handler
// is replaced through the library SDL uses, loaded by name so that building needs no ALSA.
void QuietHandler(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsaLibrary() {
  [[maybe_unused]] static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);  // kept for the process
    if (!alsa) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&QuietHandler);
    return true;
  }();
}
#else
void QuietAlsaLibrary() {}
#endif
}  // namespace

MixerAudioBackend::~MixerAudioBackend() { Close(); }

bool MixerAudioBackend::Open() {
  if (open) return true;
  QuietAlsaLibrary();
  // Counted by SDL, so a subsystem someone else started stays up after our Close().
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    lastError = SDL_GetError();
    return false;
  }
  // No changes allowed: SDL converts for the hardware, and the bus always writes this format.
  if (Mix_OpenAudioDevice(MixBus::kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
    lastError = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open = true;
  Mix_HookMusic(&MixerAudioBackend::Feed, this);
  return true;
}

void MixerAudioBackend::Feed(void* self, std::uint8_t* stream, int bytes) {
  static_cast<MixerAudioBackend*>(self)->bus.RenderInt16(reinterpret_cast<std::int16_t*>(stream),
                                                        std::size_t(bytes) / (2 * sizeof(std::int16_t)));
}

void MixerAudioBackend::Close() {
  if (!open) return;
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  bus.StopAll();
  clips.clear();
  open = false;
}

int MixerAudioBackend::Play(const AudioClip& clip, bool loop, float volume, float pan) {
  if (!open || clip.SampleCount() == 0) return kNoVoice;
  MixBus::Samples& samples = clips[clip.Id()];
  if (!samples) samples = std::make_shared<const std::vector<float>>(clip.Samples());
  return bus.Play(samples, loop, volume, pan);
}

void MixerAudioBackend::Stop(int voice) { bus.Stop(voice); }

bool MixerAudioBackend::IsPlaying(int voice) const { return open && voice != kNoVoice && bus.IsPlaying(voice); }

void MixerAudioBackend::SetVoiceVolume(int voice, float volume) { bus.SetVolume(voice, volume); }

void MixerAudioBackend::SetVoicePan(int voice, float pan) { bus.SetPan(voice, pan); }

void MixerAudioBackend::SetMasterVolume(float volume) { bus.SetMasterVolume(volume); }

}  // namespace grel
