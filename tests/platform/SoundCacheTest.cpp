/*
 * Tests the folder in which synthesized samples are kept between runs, one file for a clip's name
 * and the fingerprint of its recipe. SoundBuilder::PlanOf and Synth::Plan give the fingerprint and
 * length, and SoundCache::Samples then reads the file or calls the maker it was handed. The tests
 * count those maker calls to tell a read from a making. The cache folder and the clip library are
 * global, so the fixture sets them up and puts them back around each test.
 */
#include "platform/audio/SoundCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/SoundBuilder.h"
#include "platform/audio/Synth.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Log.h"
#include "platform/data/AssetLibrary.h"

namespace grel {
namespace {

namespace fs = std::filesystem;

// A file that is missing and one that is empty both give an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  // The temporary stream is closed at the end of this statement, so the bytes are in the file when
  // the function returns.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  // With the error code, a folder that does not exist gives an empty list instead of an exception.
  // The order of the entries is unspecified, so callers compare the count or a single file.
  for (const auto& e : fs::directory_iterator(dir, ec)) files.push_back(e.path());
  return files;
}

// A small recipe with one parameter, as the game's clips are made.
AudioClip Beep(double hertz, double wobble) {
  SoundBuilder b(0.05, 3);
  // The wobble goes into no tone, so describing it is its only way into the fingerprint. Without
  // this line, recipes that differ only in wobble could not be told apart.
  b.Describe({wobble});
  b.AddTone({.length = 0.05, .freqFrom = hertz, .gain = 0.5f, .envelope = {}});
  return b.Finish("beep", 0.5f);
}

class SoundCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process id keep tests that run at the same time out of each other's
    // folders. The folder is still emptied first, because an id can come round again after a run
    // that did not clean up.
    dir = fs::temp_directory_path() /
          ("grel-sounds-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    SoundCache::SetFolder(dir);
    Log::SetEcho(false);
    Log::ClearCapture();
  }
  void TearDown() override {
    // The cache is turned away from the folder before the folder is deleted, as its setting
    // outlives this fixture.
    SoundCache::SetFolder({});
    // Other tests find the game's clips in the library as the game registers them.
    AssetLibrary<AudioClip>::Clear();
    RegisterSynthClips();
    Log::SetEcho(true);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(SoundCacheTest, ClipsReadFromTheCacheHoldTheSameSamplesAsFreshlyMadeOnes) {
  // Registering into an emptied library gives clips whose samples have not been made yet, so the
  // first use below goes through this test's folder.
  AssetLibrary<AudioClip>::Clear();
  RegisterSynthClips();
  for (std::string_view name : Synth::Names()) {
    SCOPED_TRACE(std::string(name));
    const auto clip = AssetLibrary<AudioClip>::Find(name);
    ASSERT_NE(clip, nullptr);
    const std::vector<float> fresh = clip->Samples();  // made now, and written to the cache
    const std::optional<SoundBuilder::Plan> plan = Synth::Plan(name);
    ASSERT_TRUE(plan);
    ASSERT_TRUE(fs::exists(SoundCache::FileFor(name, plan->fingerprint)));

    int made = 0;
    // This second request has its own maker, which must stay uncalled. The result is then compared
    // with the first samples and with a clip made apart from the cache.
    const std::vector<float> cached = SoundCache::Samples(name, plan->fingerprint, [&] {
      ++made;
      return Synth::Make(name)->Samples();
    });
    EXPECT_EQ(made, 0) << "read from the cache, not made again";
    EXPECT_EQ(cached, fresh);
    EXPECT_EQ(cached, Synth::Make(name)->Samples());
  }
  // One file for each name: no clip is left out and none leaves a second file behind.
  EXPECT_EQ(FilesIn(dir).size(), Synth::Names().size());
}

TEST_F(SoundCacheTest, AChangedParameterNamesAnotherFileAndTheClipIsMadeAgain) {
  const auto plan = SoundBuilder::PlanOf([] { return Beep(440, 0); });
  EXPECT_EQ(plan.sampleCount, Beep(440, 0).SampleCount());
  EXPECT_EQ(plan.fingerprint, SoundBuilder::PlanOf([] { return Beep(440, 0); }).fingerprint);
  int made = 0;
  auto make = [&made](double hertz, double wobble) {
    // The frequency and wobble are captured by value because the outer lambda's parameters are
    // gone when the maker runs, while the counter is shared by reference.
    return [&made, hertz, wobble] {
      ++made;
      return Beep(hertz, wobble).Samples();
    };
  };
  SoundCache::Samples("beep", plan.fingerprint, make(440, 0));
  SoundCache::Samples("beep", plan.fingerprint, make(440, 0));
  EXPECT_EQ(made, 1);

  struct Change {
    const char* name;
    double hertz, wobble;
  };
  // Each change differs from the 440 Hz, zero wobble plan in a single value, so a new fingerprint
  // can only come from that value.
  for (const Change& c : {Change{"a tone's frequency", 441, 0}, Change{"a described parameter", 440, 1}}) {
    SCOPED_TRACE(c.name);
    const auto changed = SoundBuilder::PlanOf([&] { return Beep(c.hertz, c.wobble); });
    ASSERT_NE(changed.fingerprint, plan.fingerprint);
    made = 0;
    const std::vector<float> samples = SoundCache::Samples("beep", changed.fingerprint, make(c.hertz, c.wobble));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(samples, Beep(c.hertz, c.wobble).Samples());
    // In the second pass the file to be removed is that of the first change, since the original
    // went in the first pass.
    EXPECT_EQ(FilesIn(dir), (std::vector<fs::path>{SoundCache::FileFor("beep", changed.fingerprint)}))
        << "the file of the old parameters is removed";
  }
}

TEST_F(SoundCacheTest, ADamagedCacheFileIsMadeAgainWithAWarning) {
  const auto plan = SoundBuilder::PlanOf([] { return Beep(440, 0); });
  const std::vector<float> samples = Beep(440, 0).Samples();
  const std::string good = SoundCache::Encode(samples, plan.fingerprint);
  std::string flipped = good;
  // Flipping one bit keeps the file's length, so the length check passes and the damage is left
  // for the checksum to find.
  flipped[40] ^= 0x10;
  std::vector<float> loud = samples;
  // The samples are changed before they are encoded, so the file is consistent in itself and only
  // the check of the sample values can refuse it.
  loud[5] = 1.5f;
  const std::vector<float> shorter(samples.begin(), samples.begin() + 8);
  // In each case the reason must follow the file's path in the warning, so a file refused on other
  // grounds does not pass.
  struct Case {
    const char* name;
    std::string bytes;
    std::string reason;
  };
  const Case cases[] = {
      {"cut short", good.substr(0, good.size() - 3), "holds 8841 bytes where its header asks for 8844"},
      {"a sample changed", flipped, "the checksum does not match"},
      {"made from other parameters", SoundCache::Encode(samples, plan.fingerprint + 1), "made from other parameters"},
      {"not ours", "RIFF....WAVEfmt and so on and so forth", "not a sound file of ours"},
      {"empty", "", "not a sound file of ours"},
      {"a sample out of range", SoundCache::Encode(loud, plan.fingerprint), "sample 5 is out of range"},
      {"of another length", SoundCache::Encode(shorter, plan.fingerprint),
       "holds 8 samples where the sound has " + std::to_string(samples.size())},
  };
  const fs::path file = SoundCache::FileFor("beep", plan.fingerprint);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening a file for writing does not create its folder, and in the first case nothing has
    // made it yet.
    fs::create_directories(dir);
    WriteBytes(file, c.bytes);
    Log::ClearCapture();
    int made = 0;
    // The expected length, passed last, is what exposes the file of 8 samples: its contents are
    // well formed and its fingerprint is right.
    const std::vector<float> got = SoundCache::Samples(
        "beep", plan.fingerprint,
        [&] {
          ++made;
          return samples;
        },
        samples.size());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(got, samples);
    EXPECT_TRUE(Log::Contains(file.string() + ": " + c.reason, LogLevel::Warning)) << Log::Captured().back().text;
    EXPECT_EQ(ReadBytes(file), good) << "a sound file is written in its place";
  }
}

TEST_F(SoundCacheTest, ASoundMadeToAnotherLengthThanItsOwnIsNotKept) {
  const auto plan = SoundBuilder::PlanOf([] { return Beep(440, 0); });
  const std::vector<float> cut(8, 0.25f);
  // The caller still gets the 8 samples, but they are not written, since the plan asks for another
  // length. The next request therefore has to make the sound again, and that whole one is kept.
  EXPECT_EQ(SoundCache::Samples("beep", plan.fingerprint, [&] { return cut; }, plan.sampleCount), cut);
  EXPECT_FALSE(fs::exists(SoundCache::FileFor("beep", plan.fingerprint)));
  const std::vector<float> whole = Beep(440, 0).Samples();
  EXPECT_EQ(SoundCache::Samples("beep", plan.fingerprint, [&] { return whole; }, plan.sampleCount), whole);
  EXPECT_TRUE(fs::exists(SoundCache::FileFor("beep", plan.fingerprint)));
}

TEST_F(SoundCacheTest, PlansTellEachClipsLengthAndLoopWithoutMakingIt) {
  std::set<std::uint64_t> fingerprints;
  for (std::string_view name : Synth::Names()) {
    SCOPED_TRACE(std::string(name));
    const auto plan = Synth::Plan(name);
    ASSERT_TRUE(plan);
    const auto made = Synth::Make(name);
    EXPECT_EQ(plan->sampleCount, made->SampleCount());
    EXPECT_EQ(plan->seamlessLoop, made->SeamlessLoop());
    // A set drops duplicates, so its final size equals the number of names only if no two clips
    // share a fingerprint.
    fingerprints.insert(plan->fingerprint);
  }
  EXPECT_EQ(fingerprints.size(), Synth::Names().size());
  EXPECT_FALSE(Synth::Plan("explosion"));
}

TEST_F(SoundCacheTest, ASilentRunMakesAndReadsNoSound) {
  AssetLibrary<AudioClip>::Clear();
  RegisterSynthClips();
  SilentAudioBackend silent;
  for (std::string_view name : Synth::Names()) {
    SCOPED_TRACE(std::string(name));
    const auto clip = AssetLibrary<AudioClip>::Find(name);
    ASSERT_NE(clip, nullptr);
    const int voice = silent.Play(*clip, false, 1.0f);
    EXPECT_TRUE(silent.IsPlaying(voice));
    // The clip's length is known without its samples, so the voice can be timed and ended while
    // SamplesMade stays false.
    silent.Advance(clip->Length() + 0.01);
    EXPECT_FALSE(silent.IsPlaying(voice)) << "a voice lasts as long as its clip";
    EXPECT_FALSE(clip->SamplesMade());
  }
  EXPECT_TRUE(FilesIn(dir).empty());
}

}  // namespace
}  // namespace grel
