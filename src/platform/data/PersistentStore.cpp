/*
 * Keeps integers in one in-memory map and moves them to and from a text file, with StoreFile
 * parsing and formatting the text. The functions share a single StoreState: SetFile only marks it
 * unloaded, and the first lookup, change, Save or TakeNotice then reads the file through Loaded.
 * Loading a damaged file moves it aside and writes the recovered entries back through WriteStore,
 * the same path that Save takes. Setting or deleting a key changes memory alone, so the change is
 * lost with the process unless a Save succeeds afterwards.
 */
#include "platform/data/PersistentStore.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Log.h"
#include "platform/data/StoreFile.h"

namespace grel {
namespace {

// StoreFile reads no more than its kMaxEntries; past this many bytes the rest is left unread.
constexpr std::size_t kMaxReadBytes = 16u << 20;
// Content of 10,000 bytes goes out as writes of 4096, 4096 and 1808 bytes, so the fault hook is
// asked at 0, 4096 and 8192 and can fail a save part way.
constexpr std::size_t kWriteChunk = 4096;

struct StoreState {
  std::filesystem::path file;
  // The transparent comparison lets find take a string_view without building a std::string for
  // each lookup.
  std::map<std::string, int, std::less<>> values;
  // Set even when the load finds damage, so a bad file is handled once and not again on every
  // access.
  bool loaded = false;
  // False while a damaged file that could not be moved aside sits where the store writes.
  bool mayWrite = true;
  std::optional<std::string> notice;
  std::function<bool(std::size_t)> writeFault;
};

// Built at the first call, so it does not depend on the order in which static objects of different
// source files are initialised.
StoreState& State() {
  static StoreState state;
  return state;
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

// Renames the damaged file (or folder) to "<stem>.damaged-<date>[-n]<extension>" beside it; the
// new path, or nothing with `error` set.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& error) {
  const std::string base = file.stem().string() + ".damaged-" + Today();
  // For store.txt the first name of a day has no number, the second ends in "-2.txt", and after 99
  // taken names the search gives up.
  for (int n = 1; n < 100; ++n) {
    std::filesystem::path aside =
        file.parent_path() / (base + (n > 1 ? "-" + std::to_string(n) : "") + file.extension().string());
    std::error_code ec;
    // rename would silently replace an earlier damaged file, so taken names are skipped.
    // symlink_status does not follow links, so a dangling link counts as taken too.
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    if (::rename(file.c_str(), aside.c_str()) == 0) return aside;
    error = std::strerror(errno);
    return std::nullopt;
  }
  error = "too many damaged files of today beside it";
  return std::nullopt;
}

bool WriteStore(StoreState& state);

// Reads the file into `contents`; a reason when it is no file that can be read at all.
std::optional<std::string> ReadStoreFile(const std::filesystem::path& file, const std::filesystem::file_status& status,
                                         StoreContents& contents) {
  // Tested before opening, because opening a pipe that has no writer would block the game.
  if (!std::filesystem::is_regular_file(status)) return std::string("is not a regular file");
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::string("cannot be read");
  // One byte more than the limit, so that a file of exactly 16,777,216 bytes can be told from a
  // larger one.
  std::string text(kMaxReadBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  // A file shorter than the buffer sets the eof and fail bits, which is the normal case; only the
  // bad bit means a read error.
  if (in.bad()) return std::string("cannot be read");
  text.resize(std::size_t(in.gcount()));
  const bool tooLarge = text.size() > kMaxReadBytes;
  if (tooLarge) text.resize(kMaxReadBytes);
  contents = StoreFile::Parse(text);
  // Parse sees only the shortened text and cannot know that more followed, so the cut is added to
  // the problems it found.
  if (tooLarge) {
    contents.problems.push_back({0, "the file is larger than " + std::to_string(kMaxReadBytes) + " bytes; the rest is not read"});
    ++contents.problemCount;
  }
  return std::nullopt;
}

// Replaces the values in memory with what the file holds. With no file set, or none there yet, the
// store is simply empty and counts as loaded.
void LoadFromFile(StoreState& state) {
  state.values.clear();
  state.loaded = true;
  state.mayWrite = true;
  if (state.file.empty()) return;

  std::error_code ec;
  const auto status = std::filesystem::status(state.file, ec);
  if (!std::filesystem::exists(status)) return;  // first run: nothing stored yet
  StoreContents contents;
  const std::optional<std::string> unreadable = ReadStoreFile(state.file, status, contents);
  if (!unreadable && !contents.Damaged()) {
    state.values = std::move(contents.values);
    return;
  }

  // Damaged: keep what reads, and move the file aside before anything is written over it.
  state.values = std::move(contents.values);
  // For an unreadable file the contents were never filled, so the message reports 0 entries and
  // the store starts empty.
  const std::string kept = state.values.size() == 1 ? "1 entry could be read and is kept"
                                                     : std::to_string(state.values.size()) + " entries could be read and are kept";
  std::string said = "PersistentStore: " + Quoted(state.file) + " " +
                     (unreadable ? *unreadable : "is damaged (" + contents.Summary() + ")") + "; " + kept;
  std::string error;
  const std::optional<std::filesystem::path> aside = MoveAside(state.file, error);
  if (!aside) {
    // Blocks WriteStore while the values stay usable in memory. Reload or SetFile lifts the block,
    // and the next load looks at the file afresh.
    state.mayWrite = false;
    Log::Error(said + "; the damaged file cannot be moved aside (" + error + ") and is not written over");
    state.notice = "Your saved progress could not be read in full.\nThe game cannot save until " +
                   state.file.filename().string() + " is moved out of\n" + state.file.parent_path().string();
    return;
  }
  Log::Error(said + "; the damaged file is kept as " + Quoted(*aside));
  state.notice = std::string("Your saved progress was damaged.\n") +
                 (state.values.empty() ? "Nothing in it could be read." : "Everything that could be read was kept.") +
                 "\nThe damaged file is kept as " + aside->filename().string();
  // At once, so that what was recovered survives even a run that never gets to save.
  WriteStore(state);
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

// Writes all of data to fd, consulting the fault hook before every write. Returns 0 or an errno.
int WriteAll(int fd, std::string_view data, const std::function<bool(std::size_t)>& fault) {
  std::size_t written = 0;
  while (written < data.size()) {
    if (fault && fault(written)) return ENOSPC;
    std::size_t chunk = std::min(kWriteChunk, data.size() - written);
    ssize_t n = ::write(fd, data.data() + written, chunk);
    if (n < 0) {
      // A signal interrupted the call before anything was written; the same chunk is tried again,
      // and the hook is asked again with the same count.
      if (errno == EINTR) continue;
      return errno;
    }
    // write may take fewer bytes than it was offered, so the next chunk starts after what was
    // really written.
    written += std::size_t(n);
  }
  return 0;
}

// A rename is only durable once the folder entry itself is on disk.
void SyncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes the whole map to a temporary file and renames it over the store. The content is synced
// before the rename; otherwise a power cut could leave the new name on a file whose data never
// reached the disk. The first failing step is the one reported, and the steps after it are
// skipped, except for closing the descriptor.
bool WriteStore(StoreState& state) {
  if (state.file.empty()) {
    Log::Error("PersistentStore: no store file is set; nothing was saved");
    return false;
  }
  if (!state.mayWrite) {
    Log::Error("PersistentStore: cannot save " + Quoted(state.file) +
               ": the damaged file there could not be moved aside and is not written over");
    return false;
  }
  // Beside the store file, so that the rename stays within one file system, where it replaces the
  // old file in a single step.
  std::filesystem::path temp = state.file;
  temp += ".tmp";
  const std::string content = StoreFile::Write(state.values);

  auto fail = [&](const char* step, int error) {
    Log::Error("PersistentStore: cannot save " + Quoted(state.file) + ": " + step + " " + Quoted(temp) +
               " failed (" + std::strerror(error) + "); the previous file is kept");
    return false;
  };

  // O_TRUNC empties a temporary file left over from a run that stopped in the middle of a save.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("opening", errno);
  int error = WriteAll(fd, content, state.writeFault);
  const char* step = "writing";
  if (error == 0 && ::fsync(fd) != 0) {
    error = errno;
    step = "syncing";
  }
  // Close runs even after a failed write, or the descriptor would leak; its own error counts only
  // when nothing failed earlier.
  if (::close(fd) != 0 && error == 0) {
    error = errno;
    step = "closing";
  }
  if (error == 0 && ::rename(temp.c_str(), state.file.c_str()) != 0) {
    error = errno;
    step = "renaming";
  }
  if (error != 0) {
    ::unlink(temp.c_str());
    // Uses the saved error, since unlink may have changed errno by now.
    return fail(step, error);
  }
  // The new file is already in place, so a failure to sync the folder does not turn the save into
  // a failed one.
  SyncFolder(state.file.parent_path());
  return true;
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
  // The write block and the notice belong to the previous file and must not carry over to the new
  // one. The write fault hook stays set.
  state.mayWrite = true;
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
  return WriteStore(state);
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

void PersistentStore::SetWriteFaultForTest(std::function<bool(std::size_t bytesWritten)> fault) {
  State().writeFault = std::move(fault);
}

}  // namespace grel
