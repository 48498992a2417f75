#include "platform/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace grel {
namespace {
constexpr int kFirstChannels = 16;
constexpr int kMaxChannels = 256;

int ToMixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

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

void MixerAudioBackend::ChunkFree::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

MixerAudioBackend::~MixerAudioBackend() { Close(); }

bool MixerAudioBackend::Open() {
  if (open) return true;
  QuietAlsaLibrary();
  // Counted by SDL, so a subsystem someone else started stays up after our Close().
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    lastError = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(AudioClip::kSampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    lastError = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  open = true;
  channelVoice.assign(std::size_t(Mix_AllocateChannels(kFirstChannels)), kNoVoice);
  Mix_MasterVolume(ToMixVolume(masterVolume));
  return true;
}

void MixerAudioBackend::Close() {
  if (!open) return;
  Mix_HaltChannel(-1);
  chunks.clear();
  channelVoice.clear();
  voiceChannel.clear();
  waiting.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open = false;
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip) {
  const auto found = chunks.find(clip.Id());
  if (found != chunks.end()) return found->second.get();
  // Going through a WAV image lets the mixer convert to whatever format the device took.
  const std::vector<std::uint8_t> wav = clip.ToWav();
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
  if (!chunk) {
    lastError = Mix_GetError();
    Log::Error("Sound clip " + clip.Name() + " could not be prepared: " + lastError);
    return nullptr;
  }
  chunks.emplace(clip.Id(), ChunkPtr(chunk));
  return chunk;
}

int MixerAudioBackend::FreeChannel() {
  const int count = int(channelVoice.size());
  for (int ch = 0; ch < count; ++ch)
    if (!Mix_Playing(ch)) return ch;
  if (count >= kMaxChannels) return -1;
  channelVoice.resize(std::size_t(Mix_AllocateChannels(std::min(kMaxChannels, count * 2))), kNoVoice);
  return int(channelVoice.size()) > count ? count : -1;
}

int MixerAudioBackend::Play(const AudioClip& clip, bool loop, float volume) {
  if (!open || clip.SampleCount() == 0) return kNoVoice;
  if (!clip.Ready()) {
    const int voice = nextVoice++;
    waiting[voice] = {&clip, loop, volume};
    return voice;
  }
  const int voice = nextVoice;
  if (!Start(clip, loop, volume, voice)) return kNoVoice;
  ++nextVoice;
  return voice;
}

bool MixerAudioBackend::Start(const AudioClip& clip, bool loop, float volume, int voice) {
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return false;
  const int ch = FreeChannel();
  if (ch < 0) return false;
  // Volume first, so the voice never starts at the channel's previous level.
  Mix_Volume(ch, ToMixVolume(volume));
  if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    lastError = Mix_GetError();
    return false;
  }
  voiceChannel.erase(channelVoice[std::size_t(ch)]);
  channelVoice[std::size_t(ch)] = voice;
  voiceChannel[voice] = ch;
  return true;
}

void MixerAudioBackend::Advance(double) {
  for (auto it = waiting.begin(); it != waiting.end();) {
    if (!it->second.clip->Ready()) {
      ++it;
      continue;
    }
    Start(*it->second.clip, it->second.loop, it->second.volume, it->first);
    it = waiting.erase(it);
  }
}

int MixerAudioBackend::ChannelOf(int voice) const {
  const auto it = voiceChannel.find(voice);
  return it == voiceChannel.end() ? -1 : it->second;
}

void MixerAudioBackend::Stop(int voice) {
  waiting.erase(voice);
  const int ch = ChannelOf(voice);
  if (ch >= 0) Mix_HaltChannel(ch);
}

bool MixerAudioBackend::IsPlaying(int voice) const {
  if (waiting.count(voice)) return true;
  const int ch = ChannelOf(voice);
  return ch >= 0 && Mix_Playing(ch) != 0;
}

void MixerAudioBackend::SetVoiceVolume(int voice, float volume) {
  if (const auto w = waiting.find(voice); w != waiting.end()) w->second.volume = volume;
  const int ch = ChannelOf(voice);
  if (ch >= 0) Mix_Volume(ch, ToMixVolume(volume));
}

void MixerAudioBackend::SetMasterVolume(float volume) {
  masterVolume = std::clamp(volume, 0.0f, 1.0f);
  if (open) Mix_MasterVolume(ToMixVolume(masterVolume));
}

}  // namespace grel
