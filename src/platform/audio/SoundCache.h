#pragma once
// Synthesised clips kept between runs as files in a folder (the per-user data folder's
// cache/sounds), so that a start makes no sound it has made before. A file is named after its
// clip and the fingerprint of what made it (SoundBuilder::Plan): a changed parameter, or a new
// SoundBuilder::kVersion, names another file, and the clip is made again.
//
// File format (little-endian):
//   "GRELSND1"              8 bytes
//   fingerprint             u64
//   sample count            u32, at most kMaxSamples
//   CRC-32 of the samples   u32
//   samples                 f32 each, finite and within [-1, 1]
// A file that breaks any of this (cut short, damaged, made for another fingerprint) is made
// again, with a warning. Files are written atomically, so a crash leaves no half file behind.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace grel {

class SoundCache {
 public:
  static constexpr std::size_t kMaxSamples = 180 * AudioClip::kSampleRate;  // three minutes: the longest song and room

  // Where the files go; empty (the default) keeps nothing between runs.
  static void SetFolder(std::filesystem::path folder);
  static const std::filesystem::path& Folder();

  // The samples of the clip: read from its file when one made from the same fingerprint (and,
  // when `length` is given, of that many samples) is there, else made by `make` and written for
  // the next run. Samples made to another length than `length` are not kept.
  static std::vector<float> Samples(std::string_view name, std::uint64_t fingerprint,
                                    const std::function<std::vector<float>()>& make,
                                    std::optional<std::size_t> length = std::nullopt);
  // The clip's file in the folder (empty without a folder or for a name that is no plain word).
  static std::filesystem::path FileFor(std::string_view name, std::uint64_t fingerprint);

  static std::string Encode(const std::vector<float>& samples, std::uint64_t fingerprint);
  // The samples of a file's bytes; nothing, with the reason in `error`, when they are not a
  // sound made from that fingerprint.
  static std::optional<std::vector<float>> Decode(std::string_view bytes, std::uint64_t fingerprint, std::string& error);
};

}  // namespace grel
