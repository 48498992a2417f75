#include "platform/data/PersistentStore.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/data/StoreDisk.h"
#include "platform/data/StoreFile.h"

namespace grel {
namespace {

// StoreFile reads no more than its kMaxEntries; past this many bytes the rest is left unread.
constexpr std::size_t kMaxReadBytes = 16u << 20;

struct StoreState {
  std::filesystem::path file;
  std::map<std::string, int, std::less<>> values;
  bool loaded = false;
  // How the damaged file found at `file` is to be kept before anything replaces it: a copy of a
  // file that reads, the thing itself moved aside otherwise. Nothing once it is kept.
  enum class Keep { Nothing, ByCopy, ByMove } keep = Keep::Nothing;
  // Where the damaged file that still sits at `file` is kept, until a save replaces it.
  std::optional<std::filesystem::path> damagedCopy;
  std::optional<std::string> notice;
  StoreDisk* disk = nullptr;  // null for the real one
};

// Built at the first call, so it does not depend on the order in which static objects of different
// source files are initialised.
StoreState& State() {
  static StoreState state;
  return state;
}

StoreDisk& Disk(const StoreState& state) {
  static StoreDisk real;
  return state.disk ? *state.disk : real;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// Keeps the damaged file (or folder) beside the store as "<stem>.damaged-<date>[-n]<extension>",
// as state.keep says; the kept path, or nothing with `error` set.
std::optional<std::filesystem::path> KeepDamaged(StoreState& state, std::string& error) {
  StoreDisk& disk = Disk(state);
  const std::filesystem::path& file = state.file;
  const std::string base = file.stem().string() + ".damaged-" + Today();
  for (int n = 1; n < 100; ++n) {
    std::filesystem::path aside =
        file.parent_path() / (base + (n > 1 ? "-" + std::to_string(n) : "") + file.extension().string());
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    const int failed = state.keep == StoreState::Keep::ByMove ? disk.Rename(file, aside) : disk.Copy(file, aside);
    if (failed == EEXIST) continue;  // made meanwhile
    if (failed != 0) {
      error = std::strerror(failed);
      return std::nullopt;
    }
    disk.SyncFolder(file.parent_path());
    if (state.keep == StoreState::Keep::ByCopy) state.damagedCopy = aside;
    state.keep = StoreState::Keep::Nothing;
    return aside;
  }
  error = "too many damaged files of today beside it";
  return std::nullopt;
}

const char* KeepVerb(const StoreState& state) {
  return state.keep == StoreState::Keep::ByMove ? "moved" : "copied";
}

// Writes every entry to a temporary file beside the store, then renames it over the store: the
// store file is at every moment the old one or the new one, whole. What failed, or nothing.
std::optional<std::string> WriteStore(StoreState& state) {
  StoreDisk& disk = Disk(state);
  std::filesystem::path temp = state.file;
  temp += ".tmp";
  if (const int failed = disk.Write(temp, StoreFile::Write(state.values)))
    return "writing " + Quoted(temp) + " failed (" + std::strerror(failed) + ")";
  if (const int failed = disk.Rename(temp, state.file)) {
    disk.Remove(temp);
    return "renaming " + Quoted(temp) + " to it failed (" + std::strerror(failed) + ")";
  }
  disk.SyncFolder(state.file.parent_path());
  state.damagedCopy.reset();
  return std::nullopt;
}

// What is on disk after a write failed.
std::string WhatIsLeft(const StoreState& state) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(state.file, ec)))
    return "there is no earlier file, so nothing is kept on disk";
  if (state.damagedCopy) return "the damaged file stays in place, a copy of it kept as " + Quoted(*state.damagedCopy);
  return "the previous file is kept";
}

// Reads the file into `contents`; a reason when it is no file that can be read at all.
std::optional<std::string> ReadStoreFile(const StoreState& state, const std::filesystem::file_status& status,
                                         StoreContents& contents) {
  if (!std::filesystem::is_regular_file(status)) return std::string("is not a regular file");
  std::string text;
  if (const int failed = Disk(state).Read(state.file, kMaxReadBytes, text))
    return std::string("cannot be read (") + std::strerror(failed) + ")";
  const bool tooLarge = text.size() > kMaxReadBytes;
  if (tooLarge) text.resize(kMaxReadBytes);
  contents = StoreFile::Parse(text);
  if (tooLarge) {
    contents.problems.push_back({0, "the file is larger than " + std::to_string(kMaxReadBytes) + " bytes; the rest is not read"});
    ++contents.problemCount;
  }
  return std::nullopt;
}

void LoadFromFile(StoreState& state) {
  state.values.clear();
  state.loaded = true;
  state.keep = StoreState::Keep::Nothing;
  state.damagedCopy.reset();
  if (state.file.empty()) return;

  std::error_code ec;
  const auto status = std::filesystem::status(state.file, ec);
  if (!std::filesystem::exists(status)) return;  // first run: nothing stored yet
  StoreContents contents;
  const std::optional<std::string> unreadable = ReadStoreFile(state, status, contents);
  if (!unreadable && !contents.Damaged()) {
    state.values = std::move(contents.values);
    return;
  }

  // Damaged: keep what reads, and keep the damaged file beside it before anything replaces it.
  state.values = std::move(contents.values);
  const bool byCopy = !unreadable;
  state.keep = byCopy ? StoreState::Keep::ByCopy : StoreState::Keep::ByMove;
  const std::string kept = state.values.size() == 1 ? "1 entry could be read and is kept"
                                                     : std::to_string(state.values.size()) + " entries could be read and are kept";
  const std::string said = "PersistentStore: " + Quoted(state.file) + " " +
                           (unreadable ? *unreadable : "is damaged (" + contents.Summary() + ")") + "; " + kept;
  const char* verb = KeepVerb(state);
  std::string error;
  const std::optional<std::filesystem::path> aside = KeepDamaged(state, error);
  if (!aside) {
    Log::Error(said + "; the damaged file cannot be " + verb + " aside (" + error + ") and is not written over");
    state.notice = "Your saved progress could not be read in full.\nThe game cannot save until " +
                   state.file.filename().string() + " is moved out of\n" + state.file.parent_path().string();
    return;
  }
  state.notice = std::string("Your saved progress was damaged.\n") +
                 (state.values.empty() ? "Nothing in it could be read." : "Everything that could be read was kept.") +
                 "\nThe damaged file is kept as " + aside->filename().string();
  // At once, so that what was recovered survives even a run that never gets to save.
  const std::string keptAs = said + "; the damaged file is " + verb + " aside as " + Quoted(*aside);
  if (const std::optional<std::string> failed = WriteStore(state)) {
    Log::Error(keptAs + "; the recovered entries could not be written (" + *failed + "), so " +
               (byCopy ? "the damaged file stays in place" : "there is no store file") + " until the next save");
    return;
  }
  Log::Error(keptAs + (byCopy ? ", and the recovered entries replace it" : ", and the recovered entries take its place"));
}

StoreState& Loaded() {
  StoreState& state = State();
  if (!state.loaded) LoadFromFile(state);
  return state;
}

// Runs before Loaded in the key functions, so a refused key never causes the file to be read.
// Characters outside printable ASCII are logged as '?', so a line break inside a key cannot split
// the log line.
bool CheckKey(std::string_view key, const char* operation) {
  if (PersistentStore::IsValidKey(key)) return true;
  std::string shown;
  for (char c : key) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  Log::Warning(std::string("PersistentStore: ") + operation + " refused for key '" + shown + "' (keys are 1 to " +
               std::to_string(StoreFile::kMaxKeyBytes) + " characters of printable ASCII without '=')");
  return false;
}

}  // namespace

std::filesystem::path PersistentStore::DefaultFile(std::optional<std::filesystem::path> dataDir) {
  std::filesystem::path folder;
  if (dataDir) {
    folder = *dataDir;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("PersistentStore: cannot create the data folder " + Quoted(folder) + " (" + ec.message() + ")");
  } else {
    // SDL creates the per-user folder itself.
    char* pref = SDL_GetPrefPath("grel", "arcade");
    if (!pref) {
      Log::Error(std::string("PersistentStore: no per-user data folder (") + SDL_GetError() +
                 "); scores are kept for this run only");
      return {};
    }
    // The path is copied out before SDL's buffer is freed.
    folder = pref;
    SDL_free(pref);
  }
  return folder / "store.txt";
}

void PersistentStore::SetFile(std::filesystem::path file) {
  StoreState& state = State();
  state.file = std::move(file);
  state.values.clear();
  state.loaded = false;
  state.keep = StoreState::Keep::Nothing;
  state.damagedCopy.reset();
  state.notice.reset();
}

const std::filesystem::path& PersistentStore::File() { return State().file; }

int PersistentStore::GetInt(std::string_view key, int defaultValue) {
  if (!CheckKey(key, "GetInt")) return defaultValue;
  const auto& values = Loaded().values;
  auto it = values.find(key);
  return it == values.end() ? defaultValue : it->second;
}

void PersistentStore::SetInt(std::string_view key, int value) {
  if (!CheckKey(key, "SetInt")) return;
  auto& values = Loaded().values;
  auto it = values.find(key);
  if (it != values.end()) {
    // An existing key can be changed even when the store is full; only new keys count against the
    // limit.
    it->second = value;
  } else if (values.size() >= StoreFile::kMaxEntries) {
    // The file would not be read back whole.
    Log::Warning("PersistentStore: SetInt refused for a new key: the store holds " +
                 std::to_string(StoreFile::kMaxEntries) + " keys already");
  } else {
    values.emplace(std::string(key), value);
  }
}

bool PersistentStore::HasKey(std::string_view key) {
  if (!CheckKey(key, "HasKey")) return false;
  const auto& values = Loaded().values;
  return values.find(key) != values.end();
}

void PersistentStore::DeleteKey(std::string_view key) {
  if (!CheckKey(key, "DeleteKey")) return;
  auto& values = Loaded().values;
  auto it = values.find(key);
  if (it != values.end()) values.erase(it);
}

bool PersistentStore::Save() {
  StoreState& state = Loaded();  // saving before any access must not wipe what the file holds
  if (state.file.empty()) {
    Log::Error("PersistentStore: no store file is set; nothing was saved");
    return false;
  }
  if (state.keep != StoreState::Keep::Nothing) {
    const char* verb = KeepVerb(state);
    std::string error;
    const std::optional<std::filesystem::path> aside = KeepDamaged(state, error);
    if (!aside) {
      Log::Error("PersistentStore: cannot save " + Quoted(state.file) + ": the damaged file there cannot be " + verb +
                 " aside (" + error + ") and is not written over");
      return false;
    }
    Log::Info("PersistentStore: the damaged file " + Quoted(state.file) + " is " + verb + " aside as " + Quoted(*aside));
  }
  if (const std::optional<std::string> failed = WriteStore(state)) {
    Log::Error("PersistentStore: cannot save " + Quoted(state.file) + ": " + *failed + "; " + WhatIsLeft(state));
    return false;
  }
  return true;
}

void PersistentStore::Reload() {
  StoreState& state = State();
  state.loaded = false;
  LoadFromFile(state);
}

bool PersistentStore::IsValidKey(std::string_view key) { return StoreFile::IsValidKey(key); }

std::optional<std::string> PersistentStore::TakeNotice() {
  // Damage is found only by loading, so the file is read first; otherwise a call right after
  // SetFile would return nothing.
  Loaded();
  return std::exchange(State().notice, std::nullopt);
}

void PersistentStore::SetDisk(StoreDisk* disk) { State().disk = disk; }

}  // namespace grel
