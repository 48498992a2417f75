/*
 * Mixes mono voices into interleaved stereo and holds the result under a ceiling with a look-ahead
 * limiter. Play and PlayStreamed both build a voice for Start, which gives it an id and adds it to
 * the list; SetVolume and SetPan change only targets, which the next rendered block glides to.
 * RenderLocked sums the voices, drops those that are over, then passes each frame through the bus
 * gain and Limit. One mutex guards voices, master volume and limiter state, and RenderLocked and
 * Limit rely on their caller holding it.
 */
#include "platform/audio/MixBus.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace grel {
namespace {
// Reaches within 1 % of a lower gain inside the look-ahead, so a peak leaves the line already
// turned down; the last step is the ceiling's clamp, which then moves a sample by a hair at most.
const float kAttack = float(1.0 - std::exp(-5.0 / MixBus::kLookahead));
}  // namespace

// The line starts as 64 silent frames that need no turning down, so each mixed frame comes out 64
// frames late.
MixBus::MixBus()
    : delayLeft_(kLookahead, 0.0f), delayRight_(kLookahead, 0.0f), delayNeed_(kLookahead, 1.0f),
      releaseStep_(float(1.0 - std::exp(-1.0 / (kReleaseSeconds * kSampleRate)))) {}

void MixBus::PanGains(float pan, float& left, float& right) {
  // Clamping would pass a NaN through, so a pan that is not finite becomes the centre instead.
  pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
  const float quarter = float(std::numbers::pi / 2);
  // Only the far side is turned down: pan 0.5 gives left cos(45°), about 0.71, and right 1.
  left = pan > 0.0f ? std::cos(pan * quarter) : 1.0f;
  right = pan < 0.0f ? std::cos(-pan * quarter) : 1.0f;
}

int MixBus::Play(Samples samples, bool loop, float volume, float pan) {
  if (!samples || samples->empty()) return 0;
  return Start({.id = 0, .samples = std::move(samples), .streamed = nullptr, .position = 0, .loop = loop, .volume = 0,
                .current = 0, .left = 1, .right = 1, .nowLeft = 1, .nowRight = 1},
               volume, pan);
}

int MixBus::PlayStreamed(std::shared_ptr<StreamedSamples> streamed, bool loop, float volume, float pan) {
  if (!streamed || streamed->Size() == 0) return 0;
  return Start({.id = 0, .samples = nullptr, .streamed = std::move(streamed), .position = 0, .loop = loop, .volume = 0,
                .current = 0, .left = 1, .right = 1, .nowLeft = 1, .nowRight = 1},
               volume, pan);
}

int MixBus::Start(Voice v, float volume, float pan) {
  // Current starts equal to the target, so a new sound begins at its own volume instead of gliding
  // up from 0.
  v.volume = v.current = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  PanGains(pan, v.left, v.right);
  v.nowLeft = v.left;
  v.nowRight = v.right;
  std::lock_guard hold(lock_);
  v.id = nextVoice_++;
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void MixBus::Stop(int voice) {
  std::lock_guard hold(lock_);
  std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

void MixBus::StopAll() {
  std::lock_guard hold(lock_);
  voices_.clear();
}

bool MixBus::IsPlaying(int voice) const {
  std::lock_guard hold(lock_);
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void MixBus::SetVolume(int voice, float volume) {
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  std::lock_guard hold(lock_);
  for (Voice& v : voices_)
    if (v.id == voice) v.volume = volume;
}

void MixBus::SetPan(int voice, float pan) {
  float left, right;
  PanGains(pan, left, right);
  std::lock_guard hold(lock_);
  for (Voice& v : voices_)
    if (v.id == voice) v.left = left, v.right = right;
}

void MixBus::SetMasterVolume(float volume) {
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  std::lock_guard hold(lock_);
  master_ = volume;
}

float MixBus::MasterVolume() const {
  std::lock_guard hold(lock_);
  return master_;
}

int MixBus::VoiceCount() const {
  std::lock_guard hold(lock_);
  return int(voices_.size());
}

float MixBus::LimiterGain() const {
  std::lock_guard hold(lock_);
  return gain_;
}

void MixBus::Render(float* out, std::size_t frames) {
  std::lock_guard hold(lock_);
  RenderLocked(out, frames);
}

void MixBus::RenderInt16(std::int16_t* out, std::size_t frames) {
  // In slices, so the float block stays small whatever the device asks for.
  constexpr std::size_t kSlice = 512;
  float block[2 * kSlice];
  // Held across all slices, so no voice starts, stops or changes between two slices of one
  // request.
  std::lock_guard hold(lock_);
  for (std::size_t done = 0; done < frames;) {
    const std::size_t n = std::min(kSlice, frames - done);
    RenderLocked(block, n);
    // Limit keeps samples within 0.891251, so the product stays near 29204 at most and fits 16
    // bits.
    for (std::size_t i = 0; i < 2 * n; ++i) out[2 * done + i] = std::int16_t(std::lround(block[i] * 32767.0f));
    done += n;
  }
}

void MixBus::RenderLocked(float* out, std::size_t frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  for (Voice& v : voices_) {
    const float* s = v.streamed ? v.streamed->Data() : v.samples->data();
    const std::size_t size = v.streamed ? v.streamed->Size() : v.samples->size();
    // Read once for the block: a streamed voice goes no further than this, and samples made
    // meanwhile wait for the next block.
    const std::size_t made = v.streamed ? v.streamed->Made() : size;
    // Volume and pan changes glide across the block instead of stepping.
    const float n = float(std::max<std::size_t>(frames, 1));
    const float from = v.current, step = (v.volume - v.current) / n;
    const float fromLeft = v.nowLeft, stepLeft = (v.left - v.nowLeft) / n;
    const float fromRight = v.nowRight, stepRight = (v.right - v.nowRight) / n;
    for (std::size_t i = 0; i < frames; ++i) {
      // Tested before the read, so a loop wraps in mid-block, while a finished one-shot keeps its
      // position at the end, where the erase below finds it.
      if (v.position >= size) {
        if (!v.loop) break;
        v.position = 0;
      }
      if (v.position >= made) break;  // not made yet: silence until it is
      // Counting from 1 makes the last frame land on the target: from 0.2 to 0.6 over 4 frames
      // gives 0.3, 0.4, 0.5, 0.6.
      const float along = float(i + 1);
      const float x = s[v.position++] * (from + step * along);
      out[2 * i] += x * (fromLeft + stepLeft * along);
      out[2 * i + 1] += x * (fromRight + stepRight * along);
    }
    if (v.streamed) v.streamed->NoteRead(v.position);
    // Set even when the voice broke off early, so one that was waiting for samples resumes at its
    // target without a glide.
    v.current = v.volume;
    v.nowLeft = v.left;
    v.nowRight = v.right;
  }
  std::erase_if(voices_, [](const Voice& v) {
    return !v.loop && v.position >= (v.streamed ? v.streamed->Size() : v.samples->size());
  });

  // With a headroom of 0.5, one full-scale centred voice peaks at 0.5 and passes untouched; two
  // that peak together reach 1.0 and need the limiter.
  const float busGain = kHeadroom * master_;
  for (std::size_t i = 0; i < frames; ++i) {
    float left = out[2 * i] * busGain, right = out[2 * i + 1] * busGain;
    Limit(left, right);
    out[2 * i] = left;
    out[2 * i + 1] = right;
  }
}

// Takes the newest frame in and hands back the one leaving the look-ahead line, turned down as
// far as the loudest frame still in the line needs.
float MixBus::Limit(float& left, float& right) {
  // Both sides share the gain the louder one needs, so limiting does not shift the sound sideways.
  const float peak = std::max(std::fabs(left), std::fabs(right));
  // Not finite (a damaged clip): the frame is dropped rather than let through.
  const bool finite = std::isfinite(peak);
  const float need = !finite ? 0.0f : peak > kCeiling ? kCeiling / peak : 1.0f;
  // This slot holds the oldest frame, which must be read before the newest overwrites it.
  const float outLeft = delayLeft_[delayAt_], outRight = delayRight_[delayAt_];
  delayLeft_[delayAt_] = finite ? left : 0.0f;
  delayRight_[delayAt_] = finite ? right : 0.0f;
  delayNeed_[delayAt_] = finite ? need : 1.0f;
  delayAt_ = (delayAt_ + 1) % delayNeed_.size();
  // The newest frame counts at once, giving the gain 64 steps to come down before that frame
  // leaves.
  const float target = *std::min_element(delayNeed_.begin(), delayNeed_.end());
  // Falls fast and recovers slowly: a step down closes about 7.5 % of the gap, a step up about
  // 0.015 %.
  gain_ += (target - gain_) * (target < gain_ ? kAttack : releaseStep_);
  left = std::clamp(outLeft * gain_, -kCeiling, kCeiling);
  right = std::clamp(outRight * gain_, -kCeiling, kCeiling);
  return gain_;
}

}  // namespace grel
