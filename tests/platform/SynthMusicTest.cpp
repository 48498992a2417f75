#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/SoundBuilder.h"
#include "platform/audio/Synth.h"

namespace grel {
namespace {

constexpr std::size_t kRate = AudioClip::kSampleRate;

// Where, in a song played round and round, a stretch of `window` samples sounds again exactly
// (sample for sample) less than `within` samples after it first did: the first such pair of
// starts, or nothing. Every start is compared, at every shift: a rolling hash of each window
// puts equal windows side by side, and equal hashes are then compared sample by sample.
std::optional<std::pair<std::size_t, std::size_t>> ExactRepeat(const std::vector<float>& s, std::size_t window,
                                                               std::size_t within) {
  const std::size_t n = s.size();
  auto bits = [&s, n](std::size_t i) {
    std::uint32_t b;
    std::memcpy(&b, &s[i % n], sizeof b);
    return std::uint64_t(b) + 1;
  };
  constexpr std::uint64_t kBase = 0x100000001b3ull;
  std::uint64_t top = 1;  // kBase^(window-1)
  for (std::size_t k = 1; k < window; ++k) top *= kBase;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> hashes(n);
  std::uint64_t h = 0;
  for (std::size_t k = 0; k < window; ++k) h = h * kBase + bits(k);
  for (std::size_t i = 0; i < n; ++i) {
    hashes[i] = {h, std::uint32_t(i)};
    h = (h - bits(i) * top) * kBase + bits(i + window);
  }
  std::sort(hashes.begin(), hashes.end());
  auto same = [&](std::size_t a, std::size_t b) {
    for (std::size_t k = 0; k < window; ++k)
      if (s[(a + k) % n] != s[(b + k) % n]) return false;
    return true;
  };
  for (std::size_t i = 0; i + 1 < hashes.size(); ++i)
    for (std::size_t j = i + 1; j < hashes.size() && hashes[j].first == hashes[i].first; ++j) {
      const std::size_t a = std::min(hashes[i].second, hashes[j].second), b = std::max(hashes[i].second, hashes[j].second);
      const std::size_t apart = std::min(b - a, n - (b - a));  // round the loop either way
      if (apart < within && same(a, b)) return std::pair{a, b};
    }
  return std::nullopt;
}

class SongTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SongTest, PlaysAMinuteBeforeAnyStretchOfItRepeatsExactly) {
  const std::unique_ptr<AudioClip> song = Synth::Make(GetParam());
  ASSERT_NE(song, nullptr);
  EXPECT_GE(song->Length(), 60.0);
  EXPECT_LE(song->Length(), 120.0) << "longer than it needs to be: it costs its making and its memory";
  EXPECT_TRUE(song->SeamlessLoop());
  // Half a second is two or three notes of a tune: no such stretch comes back note for note,
  // drum for drum, anywhere in the first minute, counting the loop back to the start.
  const auto repeat = ExactRepeat(song->Samples(), kRate / 2, 60 * kRate);
  EXPECT_FALSE(repeat) << "the stretch at " << double(repeat->first) / kRate << " s sounds again at "
                       << double(repeat->second) / kRate << " s";
}

// A song is played as it is made, a block at a time: the blocks must add up to the whole song
// exactly, whatever their sizes, or the music heard would not be the music the tests hear.
TEST_P(SongTest, StreamedInBlocksOfAnySizeItIsTheWholeSongSampleForSample) {
  const std::unique_ptr<AudioClip> whole = Synth::Make(GetParam());
  std::unique_ptr<SoundBuilder::Stream> stream = Synth::Stream(GetParam());
  ASSERT_NE(stream, nullptr);
  ASSERT_EQ(stream->SampleCount(), whole->SampleCount());
  const std::vector<float>& expected = whole->Samples();
  std::vector<float> streamed(expected.size() + 100, 1.0f);
  // Blocks from one sample to about a device block, so that parts start and end inside them,
  // and past the end, which is silence.
  std::size_t at = 0, block = 1;
  while (at < streamed.size()) {
    const std::size_t n = std::min(block, streamed.size() - at);
    stream->Next(streamed.data() + at, n);
    at += n;
    block = block * 7 % 2053 + 1;
  }
  std::size_t first = expected.size();
  for (std::size_t i = 0; i < expected.size() && first == expected.size(); ++i)
    if (streamed[i] != expected[i]) first = i;
  if (first != expected.size()) {
    const float loudest = SoundBuilder::LoudestOf([name = std::string(GetParam())] { return *Synth::Make(name); });
    char figure[32];
    std::snprintf(figure, sizeof figure, "%a", double(loudest));
    ADD_FAILURE() << "the stream first differs at sample " << first << " (" << streamed[first] << " for "
                  << expected[first] << "); the song's loudest sample before its finish is " << figure
                  << "f, which its stream must be given";
  }
  EXPECT_TRUE(std::all_of(streamed.begin() + std::ptrdiff_t(expected.size()), streamed.end(), [](float x) { return x == 0.0f; }));
}

INSTANTIATE_TEST_SUITE_P(EveryGame, SongTest,
                         ::testing::Values("menuMusic", "levelMusic", "floorMusic", "raceMusic", "runMusic"));

// The streams of the songs are the only way the game plays them: none is made whole, and the
// short clips, which are cheap, are not streamed.
TEST(SongStreamTest, EverySongStreamsAndNoOtherClipDoes) {
  for (std::string_view name : Synth::Names()) {
    const bool song = name.ends_with("Music");
    EXPECT_EQ(Synth::Streams(name), song) << name;
    EXPECT_EQ(Synth::Stream(name) != nullptr, song) << name;
  }
  const int before = Synth::SongsMadeWhole();
  std::unique_ptr<SoundBuilder::Stream> stream = Synth::Stream("raceMusic");
  std::vector<float> block(4096);
  stream->Next(block.data(), block.size());
  EXPECT_EQ(Synth::SongsMadeWhole(), before) << "opening a stream and making a block makes no whole song";
  Synth::Make("raceMusic");
  EXPECT_EQ(Synth::SongsMadeWhole(), before + 1);
}

TEST(SongRepeatTest, TheSearchFindsALoopInsideASongAndLeavesAWholeSongAlone) {
  // A phrase of two seconds played four times over: found, two seconds apart.
  std::vector<float> phrase(2 * kRate);
  std::uint32_t dice = 5;
  for (float& x : phrase) x = float((dice = dice * 1664525u + 1013904223u) >> 8) / float(1u << 24) - 0.5f;
  std::vector<float> looped;
  for (int i = 0; i < 4; ++i) looped.insert(looped.end(), phrase.begin(), phrase.end());
  const auto found = ExactRepeat(looped, kRate / 4, 60 * kRate);
  ASSERT_TRUE(found);
  EXPECT_EQ((found->second - found->first) % phrase.size(), 0u);
  // Repeats at the phrase's length are not closer than that length.
  EXPECT_FALSE(ExactRepeat(looped, kRate / 4, phrase.size()));
  // The phrase on its own, round and round: it repeats only by coming round.
  EXPECT_FALSE(ExactRepeat(phrase, kRate / 4, 60 * kRate));
}

}  // namespace
}  // namespace grel
