#pragma once
// The persistent store: integers by key, kept in one small text file in the per-user data folder.
//
// File format (text, '\n' line ends):
//   grel-store 1
//   key=value        one line per entry, keys sorted, value a decimal int
//
// The file is read lazily on the first access after SetFile and written only by Save, atomically
// (a temporary file beside it, flushed and synced, then renamed over the old one), so a crash or a
// full disk never leaves a half-written store behind. A damaged file is reported once and read as
// empty; the next Save replaces it.
//
// Keys are non-empty and made of printable ASCII characters other than '='; any other key is
// refused with a warning, so no key can break the line format.
//
// Main thread only: the store keeps one process-wide state and does no locking.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace grel {

class PersistentStore {
 public:
  // "store.txt" in dataDir when given (the --data-dir option), else in SDL's per-user folder for
  // this game. The folder is created when missing. Empty when no folder can be had (the error is
  // logged); the store then lives in memory only and Save fails.
  static std::filesystem::path DefaultFile(std::optional<std::filesystem::path> dataDir);

  // Chooses the file and drops whatever was in memory; the file is read on the next access.
  static void SetFile(std::filesystem::path file);
  static const std::filesystem::path& File();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  // Writes every entry to the file. False, with the error in the log, when it could not be written;
  // the old file is then left as it was and the values stay in memory.
  static bool Save();
  // Forgets unsaved changes and reads the file again now.
  static void Reload();

  // Whether a key may be stored (see the header comment).
  static bool IsValidKey(std::string_view key);

  // Test hook: called before each write to the temporary file with the number of bytes already
  // written; returning true makes that write fail as a full disk would. An empty function clears it.
  static void SetWriteFaultForTest(std::function<bool(std::size_t bytesWritten)> fault);
};

}  // namespace grel
