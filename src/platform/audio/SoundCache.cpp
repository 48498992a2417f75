/*
 * Keeps the samples of generated sounds on disk, so that a sound already made with the same
 * parameters is read back instead of made again. Samples() ties it together: FileFor turns name
 * and fingerprint into a path, Decode checks what was read, and on a miss or a rejected file the
 * caller's make function runs and its result is encoded and written. The folder is one setting for
 * the whole process; until it is set, nothing is cached. Failures to read or write are only
 * logged, and the caller still gets its samples.
 */
#include "platform/audio/SoundCache.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/data/Checksum.h"
#include "platform/data/ResourceText.h"

namespace grel {
namespace {

constexpr std::string_view kMagic = "GRELSND1";
constexpr std::size_t kHeaderBytes = 24;
constexpr const char* kExtension = ".grelsound";

// A function-local static is constructed on first use, so the folder can be set even while other
// globals are still being initialised.
std::filesystem::path& FolderSlot() {
  static std::filesystem::path folder;
  return folder;
}

void PutLE(std::string& out, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char((v >> (8 * i)) & 0xFFu);
}

std::uint64_t GetLE(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t v = 0;
  // Without the cast to an unsigned byte, a char of 0x80 or more could sign-extend and set all the
  // higher bits of the result.
  for (int i = 0; i < bytes; ++i) v |= std::uint64_t(std::uint8_t(in[at + i])) << (8 * i);
  return v;
}

// Keeps dots and path separators out of a name, since it becomes part of a file name in the cache
// folder.
bool PlainWord(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  return true;
}

// Always 16 digits, zero-padded: 0x2a gives 000000000000002a. RemoveOthers relies on this fixed
// width.
std::string Hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// Temporary file, then rename: a run that dies half-way leaves the old file or none.
bool WriteAtomically(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Flushed before the check so that a failure on buffered bytes is seen too; a failed open ends
    // up in the same branch.
    out.flush();
    if (!out) {
      error = "cannot write " + temp.string();
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // The message is built before the temporary file is removed, because that call overwrites ec.
    error = "cannot rename " + temp.string() + " (" + ec.message() + ")";
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// Files of the same clip made from other fingerprints are of no more use.
void RemoveOthers(const std::filesystem::path& keep, std::string_view name) {
  std::error_code ec;
  const std::string prefix = std::string(name) + "-";
  for (auto it = std::filesystem::directory_iterator(keep.parent_path(), ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string file = it->path().filename().string();
    // The exact length keeps clips with longer names apart: for "step", the file of "step-wet" has
    // the prefix "step-" but is four characters too long.
    if (it->path() != keep && file.rfind(prefix, 0) == 0 && it->path().extension() == kExtension &&
        file.size() == prefix.size() + 16 + std::strlen(kExtension)) {
      // A separate error code, so one file that can't be removed doesn't end the loop, which stops
      // on ec.
      std::error_code ignored;
      std::filesystem::remove(it->path(), ignored);
    }
  }
}

}  // namespace

void SoundCache::SetFolder(std::filesystem::path folder) { FolderSlot() = std::move(folder); }
const std::filesystem::path& SoundCache::Folder() { return FolderSlot(); }

std::filesystem::path SoundCache::FileFor(std::string_view name, std::uint64_t fingerprint) {
  if (Folder().empty() || !PlainWord(name)) return {};
  return Folder() / (std::string(name) + "-" + Hex(fingerprint) + kExtension);
}

// Layout, little-endian: magic at 0, fingerprint at 8, sample count at 16, checksum of the sample
// bytes at 20, samples from 24. Three samples make 36 bytes.
std::string SoundCache::Encode(const std::vector<float>& samples, std::uint64_t fingerprint) {
  std::string sampleBytes;
  sampleBytes.reserve(samples.size() * 4);
  for (float s : samples) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &s, sizeof bits);
    PutLE(sampleBytes, bits, 4);
  }
  std::string out(kMagic);
  PutLE(out, fingerprint, 8);
  PutLE(out, samples.size(), 4);
  PutLE(out, Checksum::Crc32(sampleBytes), 4);
  return out + sampleBytes;
}

std::optional<std::vector<float>> SoundCache::Decode(std::string_view bytes, std::uint64_t fingerprint,
                                                     std::string& error) {
  if (bytes.size() < kHeaderBytes || bytes.substr(0, kMagic.size()) != kMagic) {
    error = "not a sound file of ours";
    return std::nullopt;
  }
  if (GetLE(bytes, 8, 8) != fingerprint) {
    error = "made from other parameters";
    return std::nullopt;
  }
  const std::uint64_t count = GetLE(bytes, 16, 4);
  // Checked before anything is allocated from the count.
  if (count > kMaxSamples) {
    error = "longer than a sound may be";
    return std::nullopt;
  }
  if (bytes.size() != kHeaderBytes + 4 * count) {
    error = "holds " + std::to_string(bytes.size()) + " bytes where its header asks for " +
            std::to_string(kHeaderBytes + 4 * count);
    return std::nullopt;
  }
  if (GetLE(bytes, 20, 4) != Checksum::Crc32(bytes.substr(kHeaderBytes))) {
    error = "the checksum does not match";
    return std::nullopt;
  }
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto bits = std::uint32_t(GetLE(bytes, kHeaderBytes + 4 * i, 4));
    std::memcpy(&samples[i], &bits, sizeof bits);
    // NaN needs the isfinite test, as it compares false with any limit.
    if (!std::isfinite(samples[i]) || std::fabs(samples[i]) > 1.0f) {
      error = "sample " + std::to_string(i) + " is out of range";
      return std::nullopt;
    }
  }
  return samples;
}

std::vector<float> SoundCache::Samples(std::string_view name, std::uint64_t fingerprint,
                                       const std::function<std::vector<float>()>& make,
                                       std::optional<std::size_t> length) {
  const std::filesystem::path file = FileFor(name, fingerprint);
  if (file.empty()) return make();
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) {
    std::string error;
    const std::optional<std::string> bytes = ResourceText::ReadFile(file, error, kHeaderBytes + 4 * kMaxSamples);
    std::optional<std::vector<float>> samples = bytes ? Decode(*bytes, fingerprint, error) : std::nullopt;
    if (samples && length && samples->size() != *length) {
      error = "holds " + std::to_string(samples->size()) + " samples where the sound has " + std::to_string(*length);
      samples.reset();
    }
    if (samples) return std::move(*samples);
    Log::Warning("Sound cache " + file.string() + ": " + error + "; the sound is made again");
  }
  // Reached with no file or a rejected one; the latter has the same path and is replaced by the
  // write below.
  std::vector<float> samples = make();
  if (length && samples.size() != *length) return samples;  // the caller reports it; a wrong file helps no one
  std::string error;
  // Older files go only once the new one is in place.
  if (WriteAtomically(file, Encode(samples, fingerprint), error)) RemoveOthers(file, name);
  else Log::Warning("Sound cache: " + error + "; the sound will be made again next time");
  return samples;
}

}  // namespace grel
