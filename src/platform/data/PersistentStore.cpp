#include "platform/data/PersistentStore.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "platform/core/Log.h"

namespace grel {
namespace {

constexpr std::string_view kHeader = "grel-store 1";
// The store holds a handful of integers; anything this big is not ours and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
constexpr std::size_t kWriteChunk = 4096;

struct StoreState {
  std::filesystem::path file;
  std::map<std::string, int, std::less<>> values;
  bool loaded = false;
  std::function<bool(std::size_t)> writeFault;
};

StoreState& State() {
  static StoreState state;
  return state;
}

std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

struct ParseFailure {
  int line;
  std::string reason;
};

// Fills values from the file text; on the first bad line returns where and why.
std::optional<ParseFailure> ParseStore(std::string_view text, std::map<std::string, int, std::less<>>& values) {
  int lineNumber = 0;
  std::size_t pos = 0;
  bool sawHeader = false;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 1;
    ++lineNumber;
    // Tolerate a file that went through an editor with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (!sawHeader) {
      if (line != kHeader) return ParseFailure{lineNumber, "expected the header '" + std::string(kHeader) + "'"};
      sawHeader = true;
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return ParseFailure{lineNumber, "expected key=value"};
    std::string_view key = line.substr(0, eq);
    std::string_view valueText = line.substr(eq + 1);
    if (!PersistentStore::IsValidKey(key)) return ParseFailure{lineNumber, "invalid key"};
    int value = 0;
    auto [ptr, ec] = std::from_chars(valueText.data(), valueText.data() + valueText.size(), value);
    if (ec == std::errc::result_out_of_range) return ParseFailure{lineNumber, "value out of int range"};
    if (ec != std::errc() || ptr != valueText.data() + valueText.size() || valueText.empty())
      return ParseFailure{lineNumber, "value is not an integer"};
    // Save never writes a key twice, so a repeat means the file was altered.
    if (!values.emplace(std::string(key), value).second) return ParseFailure{lineNumber, "duplicate key"};
  }
  if (!sawHeader) return ParseFailure{1, "empty file, expected the header '" + std::string(kHeader) + "'"};
  return std::nullopt;
}

void LoadFromFile(StoreState& state) {
  state.values.clear();
  state.loaded = true;
  if (state.file.empty()) return;

  std::error_code ec;
  auto status = std::filesystem::status(state.file, ec);
  if (!std::filesystem::exists(status)) return;  // first run: nothing stored yet
  const std::string where = "PersistentStore: " + Quoted(state.file);
  if (!std::filesystem::is_regular_file(status)) {
    Log::Error(where + " is not a regular file; the store starts empty");
    return;
  }
  auto size = std::filesystem::file_size(state.file, ec);
  if (ec || size > kMaxFileBytes) {
    Log::Error(where + (ec ? " cannot be read (" + ec.message() + ")" : " is too large") + "; the store starts empty");
    return;
  }
  std::ifstream in(state.file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in) {
    Log::Error(where + " cannot be read; the store starts empty");
    return;
  }

  std::map<std::string, int, std::less<>> parsed;
  if (auto failure = ParseStore(text.str(), parsed)) {
    Log::Error(where + " line " + std::to_string(failure->line) + ": " + failure->reason +
               "; the file is damaged, the store starts empty and the next save replaces it");
    return;
  }
  state.values = std::move(parsed);
}

StoreState& Loaded() {
  StoreState& state = State();
  if (!state.loaded) LoadFromFile(state);
  return state;
}

bool CheckKey(std::string_view key, const char* operation) {
  if (PersistentStore::IsValidKey(key)) return true;
  std::string shown;
  for (char c : key) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  Log::Warning(std::string("PersistentStore: ") + operation + " refused for key '" + shown +
               "' (keys are non-empty printable ASCII without '=')");
  return false;
}

std::string Serialise(const std::map<std::string, int, std::less<>>& values) {
  std::string out(kHeader);
  out += '\n';
  char number[16];
  for (const auto& [key, value] : values) {
    auto [end, ec] = std::to_chars(number, number + sizeof number, value);
    out += key;
    out += '=';
    out.append(number, end);
    out += '\n';
  }
  return out;
}

// Writes all of data to fd, consulting the fault hook before every write. Returns 0 or an errno.
int WriteAll(int fd, std::string_view data, const std::function<bool(std::size_t)>& fault) {
  std::size_t written = 0;
  while (written < data.size()) {
    if (fault && fault(written)) return ENOSPC;
    std::size_t chunk = std::min(kWriteChunk, data.size() - written);
    ssize_t n = ::write(fd, data.data() + written, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    written += std::size_t(n);
  }
  return 0;
}

// A rename is only durable once the folder entry itself is on disk.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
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
  if (it != values.end()) it->second = value;
  else values.emplace(std::string(key), value);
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
  std::filesystem::path temp = state.file;
  temp += ".tmp";
  const std::string content = Serialise(state.values);

  auto fail = [&](const char* step, int error) {
    Log::Error("PersistentStore: cannot save " + Quoted(state.file) + ": " + step + " " + Quoted(temp) +
               " failed (" + std::strerror(error) + "); the previous file is kept");
    return false;
  };

  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("opening", errno);
  int error = WriteAll(fd, content, state.writeFault);
  const char* step = "writing";
  if (error == 0 && ::fsync(fd) != 0) {
    error = errno;
    step = "syncing";
  }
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
    return fail(step, error);
  }
  SyncFolder(state.file.parent_path());
  return true;
}

void PersistentStore::Reload() {
  StoreState& state = State();
  state.loaded = false;
  LoadFromFile(state);
}

bool PersistentStore::IsValidKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key)
    if (c < 0x20 || c > 0x7e || c == '=') return false;
  return true;
}

void PersistentStore::SetWriteFaultForTest(std::function<bool(std::size_t bytesWritten)> fault) {
  State().writeFault = std::move(fault);
}

}  // namespace grel
