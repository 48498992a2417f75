#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <algorithm>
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
  waiting.clear();
  started.clear();
  streaming.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  bus.StopAll();
  clips.clear();
  open = false;
}

int MixerAudioBackend::Play(const AudioClip& clip, bool loop, float volume, float pan) {
  if (!open || clip.SampleCount() == 0) return kNoVoice;
  if (clip.Streams()) {
    if (std::shared_ptr<StreamedSamples> streamed = clip.Stream()) {
      streamed->KeepAhead(std::size_t(kStreamStart * MixBus::kSampleRate), std::size_t(kStreamStart * MixBus::kSampleRate));
      if (!streamed->Complete() && std::find(streaming.begin(), streaming.end(), streamed) == streaming.end())
        streaming.push_back(streamed);
      return bus.PlayStreamed(std::move(streamed), loop, volume, pan);
    }
  }
  // A lazy clip nobody made ahead (an effect's first play) is made on a thread like the rest;
  // where there are none, it is made here.
  if (!clip.Ready()) clip.MakeAhead();
  if (!clip.Ready() && clip.MakingAhead()) {
    const int voice = nextWaitingVoice--;
    waiting[voice] = {&clip, loop, volume, pan};
    return voice;
  }
  MixBus::Samples& samples = clips[clip.Id()];
  if (!samples) samples = std::make_shared<const std::vector<float>>(clip.Samples());
  return bus.Play(samples, loop, volume, pan);
}

void MixerAudioBackend::Advance(double seconds) {
  // A few times what the frame played, so the look-ahead fills within a second or so; never
  // the whole song in one frame.
  const auto most = std::size_t(std::clamp(3.0 * seconds, kStreamStart, kStreamAhead) * MixBus::kSampleRate);
  for (const std::shared_ptr<StreamedSamples>& s : streaming) s->KeepAhead(std::size_t(kStreamAhead * MixBus::kSampleRate), most);
  std::erase_if(streaming, [](const std::shared_ptr<StreamedSamples>& s) { return s->Complete(); });
  for (auto it = waiting.begin(); it != waiting.end();) {
    if (!it->second.clip->Ready()) {
      ++it;
      continue;
    }
    const Waiting& w = it->second;
    const int busVoice = Play(*w.clip, w.loop, w.volume, w.pan);
    if (busVoice != kNoVoice) started[it->first] = busVoice;
    it = waiting.erase(it);
  }
}

void MixerAudioBackend::Stop(int voice) {
  waiting.erase(voice);
  bus.Stop(BusVoice(voice));
  started.erase(voice);
}

bool MixerAudioBackend::IsPlaying(int voice) const {
  if (!open || voice == kNoVoice) return false;
  if (waiting.count(voice)) return true;
  const int busVoice = BusVoice(voice);
  return busVoice != kNoVoice && bus.IsPlaying(busVoice);
}

void MixerAudioBackend::SetVoiceVolume(int voice, float volume) {
  if (const auto w = waiting.find(voice); w != waiting.end()) w->second.volume = volume;
  bus.SetVolume(BusVoice(voice), volume);
}

void MixerAudioBackend::SetVoicePan(int voice, float pan) {
  if (const auto w = waiting.find(voice); w != waiting.end()) w->second.pan = pan;
  bus.SetPan(BusVoice(voice), pan);
}

int MixerAudioBackend::BusVoice(int voice) const {
  if (voice > 0) return voice;
  const auto it = started.find(voice);
  return it == started.end() ? kNoVoice : it->second;
}

void MixerAudioBackend::SetMasterVolume(float volume) { bus.SetMasterVolume(volume); }

}  // namespace grel
