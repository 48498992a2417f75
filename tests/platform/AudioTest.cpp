/*
 * Checks the sound layer from synthesised clips up to the global back end, without needing a sound
 * card. Clips come from Synth and are judged by their samples: level, length, pitch and loop seam.
 * They then go to a back end's Play, which returns a voice that the tests query and stop. The
 * silent back end ends its voices on a clock that moves only through Advance, so those tests never
 * sleep, while the mixer runs on SDL's dummy driver. Captured log entries, the SDL audio driver
 * setting and the global back end are shared by the process, so tests clear or restore them around
 * their own use.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <set>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/Synth.h"
#include "platform/core/Log.h"

namespace grel {
namespace {

constexpr double kRate = AudioClip::kSampleRate;

// Strongest frequency (40 Hz to 8 kHz, in 1% steps) in a Hann-windowed stretch of the clip.
double DominantFrequency(const AudioClip& clip, double at, double length = 0.025) {
  const auto& s = clip.Samples();
  // The start must lie inside the clip, because size minus first is unsigned and would wrap. The
  // count is cut at the clip's end: 0.025 s is about 1102 samples, fewer if the clip stops sooner.
  const std::size_t first = std::size_t(at * kRate);
  const std::size_t count = std::min(std::size_t(length * kRate), s.size() - first);
  // Starting below zero lets the first candidate win even with zero power, so a silent stretch
  // gives 40 Hz rather than 0.
  double best = 0.0, bestPower = -1.0;
  // Multiplying by 1.01 spaces the roughly 530 candidates evenly in pitch, so the estimate is
  // equally fine, in proportion, for a rumble and for a click.
  for (double f = 40.0; f < 8000.0; f *= 1.01) {
    double re = 0.0, im = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      // The window tapers both ends of the stretch to zero. Without it the hard cut would spread
      // power over neighbouring frequencies and could move the peak.
      const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(i) / double(count));
      const double angle = 2.0 * std::numbers::pi * f * double(i) / kRate;
      re += w * s[first + i] * std::cos(angle);
      im -= w * s[first + i] * std::sin(angle);
    }
    // The comparison uses squared magnitude, which orders the candidates the same way without a
    // square root. On a tie the lower frequency stays.
    if (re * re + im * im > bestPower) {
      bestPower = re * re + im * im;
      best = f;
    }
  }
  return best;
}

// Takes the sign away before comparing, so troughs count as much as crests. An empty range gives
// 0.
float LargestAbs(std::vector<float>::const_iterator from, std::vector<float>::const_iterator to) {
  float m = 0.0f;
  for (auto it = from; it != to; ++it) m = std::max(m, std::fabs(*it));
  return m;
}

// Sets SDL's audio driver for one test and puts the previous choice back afterwards.
class ScopedAudioDriver {
 public:
  explicit ScopedAudioDriver(const char* driver) {
    // The old value is copied into a string before the variable is overwritten, since the pointer
    // from SDL_getenv need not stay valid after that.
    if (const char* old = SDL_getenv("SDL_AUDIODRIVER")) previous = old;
    SDL_setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~ScopedAudioDriver() { SDL_setenv("SDL_AUDIODRIVER", previous.c_str(), 1); }

 private:
  std::string previous;  // empty means SDL's own choice
};

// Each synthesised clip, made once for all the tests that only read it.
const AudioClip& Clip(std::string_view name) {
  // The map keeps only the view, not the characters, so a name passed in must outlive the map. The
  // clips sit behind pointers, so references already handed out stay valid as more are added.
  static std::map<std::string_view, std::unique_ptr<AudioClip>> made;
  auto& clip = made[name];
  if (!clip) clip = Synth::Make(name);
  // An unknown name fails the running test but still yields an empty clip, so the caller gets a
  // valid reference. That clip is kept, so asking for the same name again reports nothing further.
  if (!clip) {
    ADD_FAILURE() << "no clip named " << name;
    clip = std::make_unique<AudioClip>(std::string(name), std::vector<float>{});
  }
  return *clip;
}

// A quiet tone long enough that no voice ends on its own while a test looks at it.
AudioClip LongTone() {
  // Ten seconds at the clip rate. One-shot voices on the mixer run in real time, so the clip must
  // far outlast the checks made on it.
  std::vector<float> s(10 * AudioClip::kSampleRate);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.1f * float(std::sin(2.0 * std::numbers::pi * 220.0 * double(i) / kRate));
  return AudioClip("longTone", std::move(s));
}

int CapturedWarnings() {
  // Counts everything captured so far, so a test must call Log::ClearCapture first for the number
  // to be its own.
  return int(std::count_if(Log::Captured().begin(), Log::Captured().end(),
                           [](const LogEntry& e) { return e.level == LogLevel::Warning; }));
}

// ---- Synthesised clips ----

TEST(SynthTest, EveryNamedClipIsShortBelowFullScaleAndStartsAndEndsAtRest) {
  // Music is held to one to two minutes, every other name to 0.05 to 1.5 s. A new piece of music
  // must be added here or it fails the short limit.
  const std::set<std::string_view> music = {"menuMusic", "runMusic", "levelMusic", "floorMusic", "raceMusic"};
  for (std::string_view name : Synth::Names()) {
    SCOPED_TRACE(std::string(name));
    const AudioClip& clip = Clip(name);
    EXPECT_EQ(clip.Name(), name);
    // This stops the test before front and back are read, which an empty clip does not have.
    ASSERT_GT(clip.SampleCount(), 0u);
    if (music.count(name)) {
      EXPECT_GE(clip.Length(), 60.0);
      EXPECT_LE(clip.Length(), 120.0);
    } else {
      EXPECT_GE(clip.Length(), 0.05);
      EXPECT_LE(clip.Length(), 1.5);
    }
    EXPECT_LT(clip.Peak(), 0.9f);
    EXPECT_GT(clip.Peak(), 0.2f) << "too quiet to be heard over the game";
    const auto& s = clip.Samples();
    EXPECT_LT(std::fabs(s.front()), 0.03f);
    EXPECT_LT(std::fabs(s.back()), 0.03f);
    // Seamless loops are left out because a fade at each end would be heard as a dip on every
    // pass.
    if (!clip.SeamlessLoop()) {
      // The fades: the first and last half millisecond stay close to silence.
      EXPECT_LT(LargestAbs(s.begin(), s.begin() + 22), 0.05f);
      EXPECT_LT(LargestAbs(s.end() - 22, s.end()), 0.05f);
    }
  }
}

TEST(SynthTest, TheLoopsJoinTheirEndToTheirStartWithoutAStep) {
  for (std::string_view name : {"carEngine", "menuMusic", "runMusic", "levelMusic", "floorMusic", "raceMusic"}) {
    SCOPED_TRACE(std::string(name));
    const AudioClip& clip = Clip(name);
    EXPECT_TRUE(clip.SeamlessLoop());
    const auto& s = clip.Samples();
    const std::size_t n = s.size();
    // Across the seam the wave carries on as it did: the next sample (the first) is where
    // the last two samples' slope points, give or take the wave's curvature.
    const float predicted = s[n - 1] + (s[n - 1] - s[n - 2]);
    // For example, if the last two samples are 0.10 and 0.12, the prediction is 0.14 and the first
    // sample must lie between 0.12 and 0.16. The check after it limits the plain jump to 0.05, so
    // a steep slope cannot excuse a large step.
    EXPECT_NEAR(s[0], predicted, 0.02f);
    EXPECT_NEAR(s[0], s[n - 1], 0.05f);
  }
}

TEST(SynthTest, OnlyTheLoopsAreMarkedAsLoops) {
  for (std::string_view name : Synth::Names()) {
    SCOPED_TRACE(std::string(name));
    // The flag must agree with the name in both directions, so a loop left unmarked fails just as
    // a one-shot marked by mistake does.
    EXPECT_EQ(Clip(name).SeamlessLoop(), name == "carEngine" || name.ends_with("Music"));
  }
}

TEST(SynthTest, EveryClipTheGameUsesIsThereAndUnknownNamesGiveNothing) {
  const std::vector<std::string_view> names = Synth::Names();
  // This list is a minimum: Synth may offer further names without failing here.
  for (std::string_view wanted : {"coin", "pot", "step", "hop", "spikeUp", "spikeDown", "chop", "shot",
                                  "platform", "button", "door", "flame", "slide", "spawn", "carEngine", "trainHorn",
                                  "win", "lose", "click", "menuMusic", "stomp", "scuttle", "swish", "squelch", "poof",
                                  "splat", "runStart", "treasure", "runOver", "runMusic"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
  }
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), names.size()) << "a name is listed twice";
  // Lookup is exact, so a different case is an unknown name and gives null, not the nearest match.
  EXPECT_EQ(Synth::Make("Coin"), nullptr);
  EXPECT_EQ(Synth::Make(""), nullptr);
  EXPECT_EQ(Synth::Make("explosion"), nullptr);
}

TEST(SynthTest, ClipsAreTheSameOnEveryRunAndDifferFromEachOther) {
  std::set<std::vector<float>> distinct;
  for (std::string_view name : Synth::Names()) {
    const auto again = Synth::Make(name);
    ASSERT_NE(again, nullptr) << name;
    // A freshly made clip is compared with the one kept by Clip, so any randomness in the
    // synthesis has to repeat exactly from one call to the next.
    EXPECT_EQ(again->Samples(), Clip(name).Samples()) << name;
    EXPECT_NE(again->Id(), Clip(name).Id()) << "each clip made is a clip of its own";
    distinct.insert(again->Samples());
  }
  // The set merges equal sample vectors, so its size matches the number of names only if no two
  // names sound identical.
  EXPECT_EQ(distinct.size(), Synth::Names().size());
}

TEST(SynthTest, EachClipSitsInTheRegisterOfWhatItDepicts) {
  struct Case {
    const char* name;
    double at;  // seconds into the clip
    double minHz, maxHz;
  };
  const Case cases[] = {
      {"coin", 0.12, 1200.0, 1450.0},      // the high second note
      {"click", 0.0, 1500.0, 2200.0},
      {"step", 0.0, 40.0, 1000.0},         // a low thud, not a tick
      {"stomp", 0.0, 30.0, 400.0},         // heavier than a step
      {"scuttle", 0.0, 1500.0, 5000.0},    // clicks, not thuds
      {"platform", 0.0, 40.0, 400.0},
      {"door", 0.3, 40.0, 400.0},          // stone rumble
      {"carEngine", 0.2, 50.0, 200.0},
      {"trainHorn", 0.5, 250.0, 600.0},
  };
  for (const Case& c : cases) {
    // Each figure covers the 25 ms from the given time: coin at 0.12 s is measured from about
    // sample 5292, past its first note. So short a window blurs low pitches, which is why the
    // ranges are wide.
    const double f = DominantFrequency(Clip(c.name), c.at);
    EXPECT_GE(f, c.minHz) << c.name;
    EXPECT_LE(f, c.maxHz) << c.name;
  }
}

TEST(SynthTest, PitchRisesForHopAndWinAndFallsForShotAndLose) {
  struct Case {
    const char* name;
    double early, late;
    bool rises;
  };
  const Case cases[] = {
      {"hop", 0.01, 0.13, true},
      {"win", 0.02, 0.5, true},
      {"shot", 0.03, 0.15, false},
      {"spawn", 0.1, 0.8, true},     // the winch speeds up as the lift comes up
      {"slide", 0.05, 0.25, false},
      {"squelch", 0.01, 0.14, true},
      {"lose", 0.05, 1.0, false},
  };
  for (const Case& c : cases) {
    const double early = DominantFrequency(Clip(c.name), c.early);
    const double late = DominantFrequency(Clip(c.name), c.late);
    // At least a semitone, so a flat tone with jitter in the estimate does not pass.
    if (c.rises) {
      // The estimate moves in 1% steps, so passing takes at least six of them: 1.01 to the sixth
      // is about 1.0615, while five give only 1.051.
      EXPECT_GT(late, early * 1.06) << c.name;
    } else {
      EXPECT_LT(late, early / 1.06) << c.name;
    }
  }
}

// ---- Clips and WAV files ----

TEST(AudioClipTest, Int16SamplesConvertBothWaysAndSetTheLength) {
  const std::vector<std::int16_t> pcm = {0, 32767, -32767, 16384, -100};
  const AudioClip clip = AudioClip::FromInt16("probe", pcm);
  // The scale is 32767, not 32768: dividing by 32768 would give 0.99997 here and miss the
  // tolerance. It also keeps both signs symmetric, so full negative is -32767.
  EXPECT_NEAR(clip.Samples()[1], 1.0f, 1e-6f);
  EXPECT_NEAR(clip.Samples()[3], 0.5f, 1e-4f);
  EXPECT_EQ(clip.ToInt16(), pcm);
  EXPECT_DOUBLE_EQ(AudioClip("second", std::vector<float>(22050)).Length(), 0.5);
  // Out-of-range floats are clamped, not wrapped.
  EXPECT_EQ(AudioClip("loud", {2.0f, -3.0f}).ToInt16(), (std::vector<std::int16_t>{32767, -32767}));
}

TEST(AudioClipTest, WritesAMonoSixteenBitWavThatReadsBackTheSamePcm) {
  const AudioClip* clip = &Clip("coin");
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "grel_audio_test_coin.wav";
  ASSERT_TRUE(clip->WriteWav(path));
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The file is removed before the contents are checked, so a failed size assertion does not leave
  // it behind.
  std::filesystem::remove(path);
  // The header takes 44 bytes and each mono sample two. This has to hold before the fixed offsets
  // below are read.
  ASSERT_EQ(bytes.size(), 44 + 2 * clip->SampleCount());
  // Bytes are joined low first, as WAV stores them, whatever the machine's own order. The rate
  // 44100 is stored as 44 AC 00 00 in hexadecimal, so u16 gives 0xAC44 and u32 adds a zero upper
  // half.
  auto u16 = [&](std::size_t at) { return std::uint32_t(bytes[at] | (bytes[at + 1] << 8)); };
  auto u32 = [&](std::size_t at) { return u16(at) | (u16(at + 2) << 16); };
  auto tag = [&](std::size_t at) { return std::string(bytes.begin() + long(at), bytes.begin() + long(at) + 4); };
  EXPECT_EQ(tag(0), "RIFF");
  // The RIFF size leaves out the tag and the size field itself, hence eight less than the file.
  EXPECT_EQ(u32(4), bytes.size() - 8);
  EXPECT_EQ(tag(8), "WAVE");
  EXPECT_EQ(tag(12), "fmt ");
  EXPECT_EQ(u16(20), 1u);  // PCM
  EXPECT_EQ(u16(22), 1u);  // mono
  EXPECT_EQ(u32(24), 44100u);
  EXPECT_EQ(u16(34), 16u);
  EXPECT_EQ(tag(36), "data");
  EXPECT_EQ(u32(40), 2 * clip->SampleCount());
  const std::vector<std::int16_t> pcm = clip->ToInt16();
  // Every 97th sample is compared, which reaches the whole length without thousands of checks. The
  // cast back to 16 bits restores the sign that u16 drops.
  for (std::size_t i = 0; i < pcm.size(); i += 97) EXPECT_EQ(std::int16_t(u16(44 + 2 * i)), pcm[i]) << i;
}

TEST(AudioClipTest, AWavThatCannotBeWrittenIsReportedAsAnError) {
  Log::ClearCapture();
  EXPECT_FALSE(Clip("click").WriteWav("/nonexistent-folder/click.wav"));
  EXPECT_TRUE(Log::Contains("Could not write sound file /nonexistent-folder/click.wav", LogLevel::Error));
}

// ---- Silent back end ----

class SilentAudioBackendTest : public ::testing::Test {
 protected:
  // Each test gets a new fixture, so the clock, the voices and the counts start from zero.
  SilentAudioBackend audio;
  AudioClip half{"half", std::vector<float>(22050, 0.1f)};  // 0.5 s
};

TEST_F(SilentAudioBackendTest, AOneShotVoicePlaysForItsClipLengthOnTheClock) {
  const int voice = audio.Play(half, false, 1.0f);
  EXPECT_NE(voice, AudioBackend::kNoVoice);
  EXPECT_TRUE(audio.IsPlaying(voice));
  audio.Advance(0.3);
  EXPECT_TRUE(audio.IsPlaying(voice));
  // The clock now stands at 0.55 s, past the clip's 0.5 s.
  audio.Advance(0.25);
  EXPECT_FALSE(audio.IsPlaying(voice));
  EXPECT_EQ(audio.PlayCount(), 1);
  // Stopping a voice that already ended is not a stop.
  audio.Stop(voice);
  EXPECT_EQ(audio.StopCount(), 0);
}

TEST_F(SilentAudioBackendTest, ALoopingVoicePlaysUntilStoppedAndStopsCountOnce) {
  const int voice = audio.Play(half, true, 1.0f);
  // A minute is 120 passes of the half-second clip, so only the loop flag can keep the voice
  // playing.
  audio.Advance(60.0);
  EXPECT_TRUE(audio.IsPlaying(voice));
  audio.Stop(voice);
  EXPECT_FALSE(audio.IsPlaying(voice));
  // A repeated stop, the no-voice value and a number never handed out must all be harmless and
  // leave the count at one.
  audio.Stop(voice);
  audio.Stop(AudioBackend::kNoVoice);
  audio.Stop(12345);
  EXPECT_EQ(audio.StopCount(), 1);
  EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST_F(SilentAudioBackendTest, VoicesAreDistinctAndEachKeepsItsOwnState) {
  const int a = audio.Play(half, false, 0.5f);
  audio.Advance(0.4);
  const int b = audio.Play(half, false, 0.8f);
  const int c = audio.Play(half, true, 1.0f);
  EXPECT_EQ(std::set<int>({a, b, c}).size(), 3u);
  // At 0.6 s on the clock, a was due to end at 0.5 and b, begun at 0.4, is due at 0.9. Each voice
  // is therefore timed from its own start.
  audio.Advance(0.2);  // a is over, b is 0.2 s in
  EXPECT_FALSE(audio.IsPlaying(a));
  EXPECT_TRUE(audio.IsPlaying(b));
  EXPECT_TRUE(audio.IsPlaying(c));
  EXPECT_EQ(audio.PlayingCount(), 2);
  audio.SetVoiceVolume(b, 0.25f);
  EXPECT_FLOAT_EQ(audio.VoiceVolume(b), 0.25f);
  EXPECT_FLOAT_EQ(audio.VoiceVolume(c), 1.0f);
  // The play history keeps a although it has ended, unlike PlayingCount.
  EXPECT_EQ(audio.PlayedClips(), (std::vector<std::string>{"half", "half", "half"}));
  EXPECT_EQ(audio.PlayCount(), 3);
}

TEST_F(SilentAudioBackendTest, AnEmptyClipIsNeverPlayingEvenWhenLooped) {
  const AudioClip empty("empty", {});
  EXPECT_FALSE(audio.IsPlaying(audio.Play(empty, false, 1.0f)));
  // Looping must not rescue a clip of zero length: there is nothing to repeat.
  EXPECT_FALSE(audio.IsPlaying(audio.Play(empty, true, 1.0f)));
}

TEST_F(SilentAudioBackendTest, CloseEndsEveryVoiceAndTheClockNeverRunsBack) {
  const int voice = audio.Play(half, true, 1.0f);
  // A negative step is ignored, leaving the clock at zero.
  audio.Advance(-5.0);
  EXPECT_DOUBLE_EQ(audio.Now(), 0.0);
  audio.Close();
  EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST(AudioBackendVolumeTest, MasterVolumeIsClampedToZeroToOne) {
  SilentAudioBackend audio;
  EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
  struct Case {
    float set, expected;
  };
  for (const Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.0f, 0.0f}}) {
    audio.SetMasterVolume(c.set);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), c.expected) << c.set;
  }
}

// ---- Mixer back end and the factory ----

class MixerAudioBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so the tests below can take an open
    // mixer for granted.
    if (!mixer.Open()) GTEST_SKIP() << "the dummy driver did not open: " << mixer.LastError();
  }

  // Declared before the mixer so that the driver is chosen before Open and put back only after the
  // mixer has been destroyed.
  ScopedAudioDriver driver{"dummy"};
  MixerAudioBackend mixer;
  std::unique_ptr<AudioClip> longTone = std::make_unique<AudioClip>(LongTone());
  std::unique_ptr<AudioClip> engine = std::make_unique<AudioClip>(Clip("carEngine"));
};

TEST_F(MixerAudioBackendTest, PlaysAndStopsVoices) {
  const int oneShot = mixer.Play(*longTone, false, 1.0f);
  const int looping = mixer.Play(*engine, true, 0.5f);
  EXPECT_NE(oneShot, AudioBackend::kNoVoice);
  EXPECT_NE(looping, AudioBackend::kNoVoice);
  EXPECT_NE(oneShot, looping);
  EXPECT_TRUE(mixer.IsPlaying(oneShot));
  EXPECT_TRUE(mixer.IsPlaying(looping));
  mixer.Stop(looping);
  EXPECT_FALSE(mixer.IsPlaying(looping));
  EXPECT_TRUE(mixer.IsPlaying(oneShot));
  EXPECT_FALSE(mixer.IsPlaying(AudioBackend::kNoVoice));
}

TEST_F(MixerAudioBackendTest, StoppingAnOldVoiceLeavesTheNewVoiceOnItsChannelAlone) {
  const int old = mixer.Play(*longTone, false, 1.0f);
  mixer.Stop(old);
  const int fresh = mixer.Play(*longTone, false, 1.0f);  // takes the channel the old voice had
  // Stop goes by voice, not by channel. If the reused channel were enough to match, this late stop
  // would silence the newer sound.
  mixer.Stop(old);
  EXPECT_TRUE(mixer.IsPlaying(fresh));
  EXPECT_FALSE(mixer.IsPlaying(old));
}

TEST_F(MixerAudioBackendTest, PlaysManyVoicesAtOnce) {
  std::vector<int> voices;
  // Looping voices cannot run out while the rest are being added, so all 40 must be playing
  // together at the check.
  for (int i = 0; i < 40; ++i) voices.push_back(mixer.Play(*engine, true, 0.1f));
  EXPECT_GE(mixer.VoiceCount(), 40);
  for (int v : voices) EXPECT_TRUE(mixer.IsPlaying(v)) << v;
  EXPECT_EQ(std::set<int>(voices.begin(), voices.end()).size(), voices.size());
}

TEST_F(MixerAudioBackendTest, CopiesEachClipOnce) {
  mixer.Play(*engine, false, 1.0f);
  mixer.Play(*engine, false, 1.0f);
  const AudioClip copy = *engine;  // same samples, same copy
  mixer.Play(copy, false, 1.0f);
  EXPECT_EQ(mixer.CachedClipCount(), 1u);
  mixer.Play(*longTone, false, 1.0f);
  EXPECT_EQ(mixer.CachedClipCount(), 2u);
}

TEST_F(MixerAudioBackendTest, MasterVolumeReachesTheBus) {
  mixer.SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.5f);
  EXPECT_FLOAT_EQ(mixer.Bus().MasterVolume(), 0.5f);
  mixer.SetMasterVolume(3.0f);
  // The bus receives the clamped value, 1.0 for a request of 3.0, not the raw one.
  EXPECT_FLOAT_EQ(mixer.Bus().MasterVolume(), 1.0f);
}

TEST_F(MixerAudioBackendTest, AfterCloseNothingPlaysAndPlayGivesNoVoice) {
  const int voice = mixer.Play(*engine, true, 1.0f);
  mixer.Close();
  EXPECT_FALSE(mixer.IsPlaying(voice));
  EXPECT_EQ(mixer.Play(*engine, true, 1.0f), AudioBackend::kNoVoice);
  EXPECT_EQ(mixer.Play(AudioClip("empty", {}), false, 1.0f), AudioBackend::kNoVoice);
}

// A lazy clip whose maker waits for `go`, counting how often it is called.
struct HeldClip {
  std::promise<void> go;
  // Built from go, so it must stay declared after it. The maker waits on this future while the
  // test fulfils the promise from its own thread.
  std::shared_future<void> released = go.get_future().share();
  // Atomic because the maker raises it on another thread while the test reads it.
  std::atomic<int> calls{0};
  // The maker captures this, so a HeldClip has to stay where it was built. The declared count of 3
  // matches the samples returned. The two-second limit lets the maker finish even if a test never
  // releases it.
  AudioClip clip{"held", 3, false, [this] {
                   released.wait_for(std::chrono::seconds(2));
                   ++calls;
                   return std::vector<float>{0.25f, -0.5f, 0.75f};
                 }};
  void WaitUntilReady() const {
    // Polls for about a second at most (500 times 2 ms) and returns either way, so the caller
    // still has to check the outcome.
    for (int i = 0; i < 500 && !clip.Ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
};

TEST(AudioClipTest, AClipMadeAheadIsMadeOnceOffTheCallersThreadAndReadyWhenDone) {
  HeldClip held;
  EXPECT_FALSE(held.clip.Ready());
  held.clip.MakeAhead();
  held.clip.MakeAhead();  // already under way: nothing more
  // Had MakeAhead run the maker on this thread, it would have returned only after the two-second
  // limit, with the clip ready, and this check would fail.
  EXPECT_FALSE(held.clip.Ready()) << "its maker has not been let go";
  EXPECT_FALSE(held.clip.SamplesMade());
  held.go.set_value();
  held.WaitUntilReady();
  EXPECT_TRUE(held.clip.Ready());
  EXPECT_EQ(held.clip.Samples(), (std::vector<float>{0.25f, -0.5f, 0.75f}));
  EXPECT_TRUE(held.clip.SamplesMade());
  EXPECT_EQ(held.calls.load(), 1);
}

TEST_F(MixerAudioBackendTest, AVoiceOfAClipBeingMadeWaitsWithoutHoldingThePlayAndStartsOnceItIsThere) {
  // Two clips are held so that one waiting voice can be stopped and the other left to start, and
  // the two outcomes compared.
  HeldClip held, stopped;
  held.clip.MakeAhead();
  stopped.clip.MakeAhead();
  const int voice = mixer.Play(held.clip, true, 0.5f);  // returns though the maker is held
  const int cancelled = mixer.Play(stopped.clip, true, 0.5f);
  ASSERT_NE(voice, AudioBackend::kNoVoice);
  EXPECT_NE(voice, cancelled);
  EXPECT_TRUE(mixer.IsPlaying(voice)) << "a waiting voice counts as playing";
  mixer.Stop(cancelled);
  mixer.Advance(0.016);
  EXPECT_EQ(mixer.CachedClipCount(), 0u) << "nothing converted before the samples are there";
  held.go.set_value();
  stopped.go.set_value();
  held.WaitUntilReady();
  stopped.WaitUntilReady();
  // Both clips are ready by now, so a cached count of one shows that the stopped voice was
  // dropped, not merely late.
  mixer.Advance(0.016);
  EXPECT_EQ(mixer.CachedClipCount(), 1u) << "only the voice still wanted started";
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_FALSE(mixer.IsPlaying(cancelled));
  mixer.Stop(voice);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

// A lazy clip that nobody made ahead (an effect on its first play) is made off the frame that
// plays it and then heard, not left waiting for ever.
TEST_F(MixerAudioBackendTest, ALazyClipNobodyMadeAheadIsMadeAndHeard) {
  HeldClip lazy;
  const int voice = mixer.Play(lazy.clip, false, 0.5f);
  ASSERT_NE(voice, AudioBackend::kNoVoice);
  // The maker counts itself only after its wait, so a Play that blocked on it would come back with
  // a count of one.
  EXPECT_EQ(lazy.calls.load(), 0) << "the play does not wait for the making";
  lazy.go.set_value();
  lazy.WaitUntilReady();
  mixer.Advance(0.016);
  EXPECT_EQ(lazy.calls.load(), 1);
  EXPECT_EQ(mixer.CachedClipCount(), 1u) << "the voice started once the samples were there";
}

// Ten seconds that stream: counted, so the test sees how much is made when.
class CountingSource : public SampleSource {
 public:
  // The source has no position and no end; it gives the same value for any count. How much was
  // made is read from StreamedSamples::Made.
  void Next(float* out, std::size_t count) override { std::fill(out, out + count, 0.1f); }
};

TEST_F(MixerAudioBackendTest, AStreamedClipStartsWithABlockMadeAndEachFrameMakesOnlyALittleMore) {
  constexpr std::size_t kLength = 10 * AudioClip::kSampleRate;
  // Counts calls to the maker that builds the whole clip at once. It must stay zero, since a
  // streamed clip should draw on its source alone.
  int wholeMakes = 0;
  AudioClip song("song", kLength, true,
                 [&wholeMakes] {
                   ++wholeMakes;
                   return std::vector<float>(kLength, 0.1f);
                 },
                 [] { return std::make_unique<CountingSource>(); });
  const auto block = std::size_t(MixerAudioBackend::kStreamStart * AudioClip::kSampleRate);
  const int voice = mixer.Play(song, true, 1.0f);
  ASSERT_NE(voice, AudioBackend::kNoVoice);
  const std::shared_ptr<StreamedSamples> streamed = song.Stream();
  ASSERT_NE(streamed, nullptr);
  EXPECT_EQ(streamed->Made(), block);
  mixer.Advance(1.0 / 60);
  EXPECT_EQ(streamed->Made(), 2 * block) << "a frame of 1/60 s makes one more block";
  // The step is longer than the ten-second song itself, so making samples in proportion to elapsed
  // time would finish it in one frame. The limit is measured from the read position instead.
  mixer.Advance(30.0);  // a long stall: still no more than the look-ahead
  EXPECT_LE(streamed->Made(), streamed->ReadAt() + std::size_t(MixerAudioBackend::kStreamAhead * AudioClip::kSampleRate));
  EXPECT_LT(streamed->Made(), kLength);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  // A second play, this time not looped, must be accepted and share the stream already under way.
  EXPECT_EQ(mixer.Play(song, false, 1.0f) != AudioBackend::kNoVoice, true);
  EXPECT_EQ(song.Stream(), streamed) << "one stream however often the clip plays";
  EXPECT_EQ(wholeMakes, 0);
}

TEST(AudioBackendFactoryTest, HeadlessGivesTheSilentBackEndWithoutAWord) {
  Log::ClearCapture();
  const auto backend = AudioBackend::Create(true);
  EXPECT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
  EXPECT_EQ(CapturedWarnings(), 0);
}

TEST(AudioBackendFactoryTest, OpensTheMixerOnTheDummyDeviceOrFallsBackWithOneWarning) {
  ScopedAudioDriver driver("dummy");
  Log::ClearCapture();
  const auto backend = AudioBackend::Create(false);
  // Either outcome passes, but the warnings must fit it: none with the mixer open, exactly one
  // after falling back.
  if (auto* mixer = dynamic_cast<MixerAudioBackend*>(backend.get())) {
    EXPECT_TRUE(mixer->IsOpen());
    // The temporary clip lives until the end of this whole statement, so it still exists while
    // IsPlaying is asked.
    EXPECT_TRUE(backend->IsPlaying(backend->Play(LongTone(), false, 1.0f)));
    EXPECT_EQ(CapturedWarnings(), 0);
  } else {
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
    EXPECT_EQ(CapturedWarnings(), 1);
  }
}

TEST(AudioBackendFactoryTest, FallsBackToSilenceWithExactlyOneWarningWhenNoDeviceOpens) {
  // SDL reads the driver setting when its audio subsystem starts, so this must be checked before
  // the override.
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "SDL audio is already running; the driver cannot be forced";
  ScopedAudioDriver driver("no-such-driver");
  Log::ClearCapture();
  const auto backend = AudioBackend::Create(false);
  EXPECT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
  EXPECT_EQ(CapturedWarnings(), 1);
  EXPECT_TRUE(Log::Contains("No sound device could be opened", LogLevel::Warning));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the failed open must not leave the subsystem running";
  // The stand-in works as any silent back end does.
  const int voice = backend->Play(AudioClip("tick", std::vector<float>(441)), false, 1.0f);
  // The clip lasts only 10 ms, but the silent clock has not been advanced, so the voice cannot
  // have ended.
  EXPECT_TRUE(backend->IsPlaying(voice));
}

// A machine with no sound card: the probe's failure is our one warning, not the sound library's
// own lines on stderr. (With a card the device may open, and there is nothing to hear either.)
TEST(AudioBackendFactoryTest, ProbingTheSoundLibraryPrintsNothingOfItsOwn) {
  if (SDL_WasInit(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "SDL audio is already running; the driver cannot be forced";
  ScopedAudioDriver driver("alsa");
  const std::filesystem::path caught = std::filesystem::temp_directory_path() / "grel-audio-stderr.txt";
  // Empties the buffer first, so text written earlier does not end up in the captured file.
  std::fflush(stderr);
  // Redirecting the descriptor, not a C++ stream, also catches what a library in this process
  // writes through C. The duplicate is the only way back to the real stderr.
  const int saved = ::dup(STDERR_FILENO);
  const int into = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Both descriptors are checked before stderr is replaced, so a failure here leaves it untouched.
  ASSERT_GE(saved, 0);
  ASSERT_GE(into, 0);
  ::dup2(into, STDERR_FILENO);
  ::close(into);
  Log::ClearCapture();
  // The back end is created and destroyed while stderr is still redirected, so messages from
  // closing are caught as well.
  AudioBackend::Create(false).reset();
  // Flushed again before the switch back; otherwise buffered text would go to the real stderr and
  // escape the check.
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::ifstream in(caught);
  const std::string printed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
  // One warning if no device opened, none if one did.
  EXPECT_LE(CapturedWarnings(), 1);
}

// ---- The global back end ----

// Records that it was closed, so replacing it can be seen to close it.
class ClosingProbe : public SilentAudioBackend {
 public:
  explicit ClosingProbe(bool& closed) : closed(closed) {}
  // A base class destructor calling Close would not reach this override, so the flag shows that
  // Close was called on the probe while it was still whole.
  void Close() override {
    closed = true;
    SilentAudioBackend::Close();
  }

 private:
  // A reference to the test's own variable, so the result can still be read after the probe is
  // gone. That variable must outlive the probe.
  bool& closed;
};

TEST(AudioTest, ThereIsAlwaysABackEndAndReplacingOneClosesIt) {
  Audio::SetBackend(nullptr);
  EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&Audio::Backend()), nullptr);
  bool closed = false;
  auto probe = std::make_unique<ClosingProbe>(closed);
  // Ownership moves to Audio on the next line. This pointer is kept only to compare addresses and
  // is never followed.
  ClosingProbe* raw = probe.get();
  Audio::SetBackend(std::move(probe));
  EXPECT_EQ(&Audio::Backend(), raw);
  const int voice = Audio::Backend().Play(AudioClip("tick", std::vector<float>(441)), true, 1.0f);
  EXPECT_TRUE(Audio::Backend().IsPlaying(voice));
  // Passing null swaps in a silent back end, which closes the probe and its looping voice and
  // leaves later tests a working default.
  Audio::SetBackend(nullptr);
  EXPECT_TRUE(closed);
  EXPECT_NE(dynamic_cast<SilentAudioBackend*>(&Audio::Backend()), nullptr);
}

}  // namespace
}  // namespace grel
