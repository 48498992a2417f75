#include "platform/data/StoreDisk.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace grel {
namespace {

constexpr std::size_t kChunk = 4096;

// Writes all of `bytes` through `writeSome`; 0 or an errno.
template <class F>
int WriteAll(int fd, std::string_view bytes, F&& writeSome) {
  while (!bytes.empty()) {
    const ssize_t n = writeSome(fd, bytes.substr(0, std::min(kChunk, bytes.size())));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes.remove_prefix(std::size_t(n));
  }
  return 0;
}

// Syncs and closes fd; on any failure (`error` from before, or the sync's, or the close's) the
// file is removed. 0 or an errno.
int Finish(int fd, int error, const std::filesystem::path& file) {
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(file.c_str());
  return error;
}

}  // namespace

int StoreDisk::Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes) {
  bytes.clear();
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  char chunk[kChunk];
  int error = 0;
  while (bytes.size() <= maxBytes) {
    const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, maxBytes + 1 - bytes.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (n == 0) break;
    bytes.append(chunk, std::size_t(n));
  }
  ::close(fd);
  return error;
}

int StoreDisk::Write(const std::filesystem::path& file, std::string_view bytes) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  return Finish(fd, WriteAll(fd, bytes, [this](int f, std::string_view b) { return WriteSome(f, b); }), file);
}

int StoreDisk::Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return error;
  }
  char chunk[kChunk];
  int error = 0;
  for (;;) {
    const ssize_t n = ::read(in, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n < 0) error = errno;
      break;
    }
    error = WriteAll(out, std::string_view(chunk, std::size_t(n)), [this](int f, std::string_view b) { return WriteSome(f, b); });
    if (error != 0) break;
  }
  ::close(in);
  return Finish(out, error, to);
}

int StoreDisk::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int StoreDisk::Remove(const std::filesystem::path& file) { return ::unlink(file.c_str()) == 0 ? 0 : errno; }

void StoreDisk::SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#ifdef __EMSCRIPTEN__
  // In a browser the files live in memory, mirrored to IndexedDB (the page mounts it): the
  // mirror is brought up to date after every write, so a reload or a closed tab keeps it.
  EM_ASM({
    if (Module.grelSyncStore) Module.grelSyncStore();
  });
#endif
}

ssize_t StoreDisk::WriteSome(int fd, std::string_view bytes) { return ::write(fd, bytes.data(), bytes.size()); }

}  // namespace grel
