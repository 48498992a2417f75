#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/audio/MixBus.h"
#include "platform/audio/Synth.h"

namespace grel {
namespace {

constexpr int kRate = MixBus::kSampleRate;

MixBus::Samples Share(std::vector<float> samples) {
  return std::make_shared<const std::vector<float>>(std::move(samples));
}

MixBus::Samples Sine(double hz, double seconds, float level) {
  std::vector<float> s(std::size_t(seconds * kRate));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = level * float(std::sin(2.0 * std::numbers::pi * hz * double(i) / kRate));
  return Share(std::move(s));
}

MixBus::Samples Synthesised(const char* name) { return Share(Synth::Make(name)->Samples()); }

// Renders `seconds` in device-sized blocks, as the audio thread would, calling `between` before
// each block with the time it starts at.
template <class F>
std::vector<std::int16_t> Render(MixBus& bus, double seconds, F between) {
  constexpr std::size_t kBlock = 1024;
  std::vector<std::int16_t> out;
  std::vector<std::int16_t> block(2 * kBlock);
  for (std::size_t frame = 0; frame < std::size_t(seconds * kRate); frame += kBlock) {
    between(double(frame) / kRate);
    bus.RenderInt16(block.data(), kBlock);
    out.insert(out.end(), block.begin(), block.end());
  }
  return out;
}

struct Loudness {
  double peakDbfs;
  int clipped;
};

Loudness Measure(const std::vector<std::int16_t>& samples) {
  int peak = 0, clipped = 0;
  for (std::int16_t s : samples) {
    peak = std::max(peak, std::abs(int(s)));
    if (s >= 32767 || s <= -32767) ++clipped;
  }
  return {peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -200.0, clipped};
}

TEST(MixBusTest, LoudMusicUnderABurstOfEffectsPeaksAtMinusOneDbfsWithoutAClippedSample) {
  MixBus bus;
  const MixBus::Samples music = Synthesised("raceMusic"), coin = Synthesised("coin"), pot = Synthesised("pot"),
                        chop = Synthesised("chop"), hurt = Synthesised("hurt"), horn = Synthesised("trainHorn");
  bus.Play(music, true, 1.0f, 0.0f);
  struct Cue {
    double at;
    MixBus::Samples clip;
    float pan;
  };
  // Eight seconds of music, then sixteen effects of a busy moment at full volume within a fifth
  // of a second, twice over, spread left and right: summed plainly they reach far past full scale.
  std::vector<Cue> cues;
  for (int round = 0; round < 2; ++round) {
    int k = 0;
    for (int twice = 0; twice < 2; ++twice)
      for (const MixBus::Samples& clip : {coin, pot, chop, hurt, horn, coin, pot, chop})
        cues.push_back({8.0 + 1.5 * round + 0.012 * k + 0.005 * twice, clip, float(k % 3 - 1)}), ++k;
  }
  std::size_t next = 0;
  float leastGain = 1.0f;
  const std::vector<std::int16_t> mix = Render(bus, 12.0, [&](double t) {
    for (; next < cues.size() && cues[next].at <= t; ++next) bus.Play(cues[next].clip, false, 1.0f, cues[next].pan);
    leastGain = std::min(leastGain, bus.LimiterGain());
  });
  const Loudness heard = Measure(mix);
  EXPECT_LE(heard.peakDbfs, -1.0);
  EXPECT_EQ(heard.clipped, 0);
  EXPECT_LT(leastGain, 0.9f) << "the burst should have been loud enough to need the limiter";
  // The music alone, before the burst, is not squashed: it keeps its own peak under the bus's headroom.
  const Loudness before = Measure({mix.begin(), mix.begin() + 2 * 8 * kRate});
  const float musicPeak = *std::max_element(music->begin(), music->begin() + 8 * kRate - MixBus::kLookahead,
                                            [](float a, float b) { return std::fabs(a) < std::fabs(b); });
  EXPECT_NEAR(before.peakDbfs, 20.0 * std::log10(std::fabs(musicPeak) * MixBus::kHeadroom), 0.05);
}

TEST(MixBusTest, QuietSoundsPassUnchangedApartFromTheHeadroomAndTheLookAhead) {
  MixBus bus;
  const MixBus::Samples tone = Sine(440.0, 1.0, 0.5f);
  bus.Play(tone, false, 1.0f, 0.0f);
  std::vector<float> out(2 * std::size_t(kRate));
  bus.Render(out.data(), std::size_t(kRate));
  for (std::size_t i = MixBus::kLookahead; i < std::size_t(kRate); i += 97) {
    const float expected = (*tone)[i - MixBus::kLookahead] * MixBus::kHeadroom;
    ASSERT_NEAR(out[2 * i], expected, 1e-6f) << i;
    ASSERT_NEAR(out[2 * i + 1], expected, 1e-6f) << i;
  }
  EXPECT_FLOAT_EQ(bus.LimiterGain(), 1.0f);
}

TEST(MixBusTest, TheLimiterLetsGoAfterABurst) {
  MixBus bus;
  for (int i = 0; i < 3; ++i) bus.Play(Sine(220.0, 0.3, 1.0f), false, 1.0f, 0.0f);
  std::vector<float> out(2 * 4096);
  bus.Render(out.data(), 4096);
  EXPECT_LT(bus.LimiterGain(), 0.7f);
  for (int i = 0; i < 20; ++i) bus.Render(out.data(), 4096);  // past the burst, about two seconds
  EXPECT_GT(bus.LimiterGain(), 0.99f);
}

TEST(MixBusTest, PanSendsAMonoSoundToEachSide) {
  struct Case {
    float pan, left, right;
  };
  const float half = float(std::cos(std::numbers::pi / 4));
  for (const Case c : {Case{0.0f, 1.0f, 1.0f}, Case{-1.0f, 1.0f, 0.0f}, Case{1.0f, 0.0f, 1.0f}, Case{0.5f, half, 1.0f},
                       Case{-0.5f, 1.0f, half}, Case{7.0f, 0.0f, 1.0f}, Case{NAN, 1.0f, 1.0f}}) {
    MixBus bus;
    bus.Play(Share(std::vector<float>(2000, 0.4f)), false, 1.0f, c.pan);
    std::vector<float> out(2 * 1000);
    bus.Render(out.data(), 1000);
    EXPECT_NEAR(out[2 * 500], 0.4f * MixBus::kHeadroom * c.left, 1e-5f) << c.pan;
    EXPECT_NEAR(out[2 * 500 + 1], 0.4f * MixBus::kHeadroom * c.right, 1e-5f) << c.pan;
  }
}

TEST(MixBusTest, VoicesEndStopAndLoopAndVolumeChangesGlideAcrossABlock) {
  MixBus bus;
  const int shortOne = bus.Play(Share(std::vector<float>(300, 0.2f)), false, 1.0f, 0.0f);
  const int looping = bus.Play(Share(std::vector<float>(300, 0.2f)), true, 1.0f, 0.0f);
  EXPECT_EQ(bus.Play(Share({}), false, 1.0f, 0.0f), 0);
  EXPECT_EQ(bus.Play(nullptr, true, 1.0f, 0.0f), 0);
  std::vector<float> out(2 * 1000);
  bus.Render(out.data(), 1000);
  EXPECT_FALSE(bus.IsPlaying(shortOne));
  EXPECT_TRUE(bus.IsPlaying(looping));
  EXPECT_EQ(bus.VoiceCount(), 1);

  bus.SetVolume(looping, 0.0f);
  bus.Render(out.data(), 1000);
  // Down from full to nothing in even steps, no jump: the block's frames fall one by one.
  const float step = 0.2f * MixBus::kHeadroom / 1000;
  for (int i = MixBus::kLookahead + 1; i < 1000; i += 50) EXPECT_NEAR(out[2 * i - 2] - out[2 * i], step, 1e-6f) << i;
  bus.Stop(looping);
  EXPECT_FALSE(bus.IsPlaying(looping));
  EXPECT_EQ(bus.VoiceCount(), 0);
}

TEST(MixBusTest, AVoiceMovedToAnotherPanGlidesThereAcrossABlock) {
  MixBus bus;
  const int voice = bus.Play(Share(std::vector<float>(4000, 0.4f)), false, 1.0f, 0.0f);
  std::vector<float> out(2 * 1000);
  bus.Render(out.data(), 1000);
  bus.SetPan(voice, -1.0f);
  bus.Render(out.data(), 1000);
  const float level = 0.4f * MixBus::kHeadroom;
  // The right side falls away frame by frame, the left stays; by the block's end it is over.
  const float step = level / 1000;
  for (int i = MixBus::kLookahead + 1; i < 1000; i += 50) {
    EXPECT_NEAR(out[2 * i - 1] - out[2 * i + 1], step, 1e-6f) << i;
    EXPECT_NEAR(out[2 * i], level, 1e-6f) << i;
  }
  bus.Render(out.data(), 1000);
  EXPECT_NEAR(out[2 * 500 + 1], 0.0f, 1e-6f);
  EXPECT_NEAR(out[2 * 500], level, 1e-6f);
}

TEST(MixBusTest, MasterVolumeScalesTheMixAndABrokenSampleIsDroppedNotPassedOn) {
  MixBus bus;
  bus.SetMasterVolume(0.5f);
  bus.Play(Share(std::vector<float>(2000, 0.4f)), false, 1.0f, 0.0f);
  std::vector<float> out(2 * 1000);
  bus.Render(out.data(), 1000);
  EXPECT_NEAR(out[1000], 0.4f * MixBus::kHeadroom * 0.5f, 1e-6f);

  MixBus broken;
  std::vector<float> s(2000, 0.1f);
  s[100] = NAN;
  s[101] = INFINITY;
  broken.Play(Share(s), false, 1.0f, 0.0f);
  broken.Render(out.data(), 1000);
  for (float v : out) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) <= MixBus::kCeiling);
}

}  // namespace
}  // namespace grel

namespace grel {
namespace {

// Samples that say where they are, so an output frame tells which sample it came from.
float Marked(std::size_t i) { return float(i % 997 + 1) / 8192.0f; }

class MarkedSource : public SampleSource {
 public:
  explicit MarkedSource(int* blocks = nullptr) : blocks(blocks) {}
  void Next(float* out, std::size_t count) override {
    for (std::size_t i = 0; i < count; ++i) out[i] = Marked(at++);
    if (blocks) ++*blocks;
  }
  std::size_t at = 0;
  int* blocks;
};

// A streamed voice plays what is made, waits silent where the making has not reached, goes on
// from there without a sample lost, and comes round to the start only after the whole length.
TEST(MixBusTest, AStreamedVoiceWaitsForWhatIsNotMadeAndLoopsOnlyAfterItsWholeLength) {
  constexpr std::size_t kSize = 3000, kMadeFirst = 500;
  auto streamed = std::make_shared<StreamedSamples>(kSize, std::make_unique<MarkedSource>());
  ASSERT_EQ(streamed->MakeMore(kMadeFirst), kMadeFirst);
  MixBus bus;
  const int voice = bus.PlayStreamed(streamed, true, 1.0f, 0.0f);
  ASSERT_NE(voice, 0);
  std::vector<float> out(2 * 1000);
  bus.Render(out.data(), 1000);
  for (std::size_t k = MixBus::kLookahead; k < 1000; ++k) {
    const std::size_t read = k - MixBus::kLookahead;
    const float expected = read < kMadeFirst ? Marked(read) * MixBus::kHeadroom : 0.0f;
    ASSERT_FLOAT_EQ(out[2 * k], expected) << "frame " << k;
  }
  EXPECT_EQ(streamed->ReadAt(), kMadeFirst);
  EXPECT_TRUE(bus.IsPlaying(voice)) << "a voice waiting for its samples is still playing";

  EXPECT_EQ(streamed->KeepAhead(10 * kSize, 10 * kSize), kSize - kMadeFirst);
  EXPECT_TRUE(streamed->Complete());
  out.assign(2 * 4000, 0.0f);
  bus.Render(out.data(), 4000);
  // The line still holds the silence of the wait, then the voice goes on where it stopped.
  for (std::size_t k = MixBus::kLookahead; k < 4000; ++k) {
    const std::size_t m = k - MixBus::kLookahead;
    const std::size_t read = kMadeFirst + m < kSize ? kMadeFirst + m : kMadeFirst + m - kSize;
    ASSERT_FLOAT_EQ(out[2 * k + 1], Marked(read) * MixBus::kHeadroom) << "frame " << k;
  }
}

TEST(MixBusTest, KeepingAheadMakesOnlyUpToTheLookAheadPastTheFurthestReadAndAtMostSoMuchAtATime) {
  int blocks = 0;
  StreamedSamples streamed(10000, std::make_unique<MarkedSource>(&blocks));
  EXPECT_EQ(streamed.KeepAhead(3000, 1000), 1000u);
  EXPECT_EQ(streamed.KeepAhead(3000, 5000), 2000u);
  EXPECT_EQ(streamed.KeepAhead(3000, 5000), 0u) << "already 3000 ahead of nothing read";
  streamed.NoteRead(2500);
  streamed.NoteRead(100);  // another voice behind the first
  EXPECT_EQ(streamed.ReadAt(), 2500u);
  EXPECT_EQ(streamed.KeepAhead(3000, 5000), 2500u);
  streamed.NoteRead(9000);
  EXPECT_EQ(streamed.KeepAhead(3000, 50000), 4500u) << "never past the end";
  EXPECT_TRUE(streamed.Complete());
  EXPECT_EQ(streamed.MakeMore(10), 0u);
  EXPECT_EQ(blocks, 4) << "each call makes its samples in one block";
  for (std::size_t i = 0; i < 10000; i += 37) ASSERT_EQ(streamed.Data()[i], Marked(i)) << i;
}

}  // namespace
}  // namespace grel
