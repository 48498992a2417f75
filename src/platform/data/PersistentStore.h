#pragma once
// The persistent store: integers by key, kept in one small text file in the per-user data folder.
//
// The file format is in StoreFile.h: a header, one key=value line per entry, and an end line with
// the number of entries and a checksum, so that a cut or an edit is found.
//
// The file is read lazily on the first access after SetFile and written by Save, atomically (a
// temporary file beside it, flushed and synced, then renamed over the old one), so a crash or a
// full disk never leaves a half-written store behind: the store file is at every moment the old
// one or the new one, whole. A save that fails says in the log what is left on disk: the previous
// file, or no file at all when there was none.
//
// A damaged file (a bad line, a cut, a wrong checksum, a folder where the file should be, a file
// that cannot be read) loses nothing that can be read: every well-formed entry is kept, the
// damaged bytes are copied to "store.damaged-<date>.txt" beside it, and the recovered entries
// are then written over the damaged file as any save is, so a second start has them even if the
// first never saved. A folder or a file that cannot be read is moved aside instead, as it cannot
// be copied. It is reported once in the log, saying what was kept where and whether the
// recovered entries were written, and once to the player (TakeNotice). Until the damaged file is
// kept aside, nothing is ever written over it: each Save tries again and fails, saying why.
//
// Keys are 1 to 256 printable ASCII characters other than '='; any other key is refused with a
// warning, so no key can break the line format. A store holds at most 10,000 keys.
//
// Main thread only: the store keeps one process-wide state and does no locking.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace grel {

class StoreDisk;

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

  // What the player should be told about damage found when the file was read, once: the first
  // call after the damage was found returns it, every later call nothing.
  static std::optional<std::string> TakeNotice();

  // The file operations the store makes (StoreDisk.h): a test's own, to fail a step, or null for
  // the real disk. The disk must outlive its use.
  static void SetDisk(StoreDisk* disk);
};

}  // namespace grel
