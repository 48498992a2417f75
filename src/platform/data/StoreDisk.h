#pragma once
// The file operations of the persistent store (PersistentStore.h), one call for each step that
// can fail or be the last before the process dies, so that a test can fail any one of them or
// stop the disk there (PersistentStore::SetDisk).
//
// This class is the real disk; a test derives from it and overrides the steps it wants to fail.
// Each step returns 0 or the errno of what failed.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace grel {

class StoreDisk {
 public:
  virtual ~StoreDisk() = default;

  // At most maxBytes + 1 bytes of `file` (one more than maxBytes tells a larger file); `bytes`
  // grows only as far as the file goes.
  virtual int Read(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes);
  // `file` created or emptied, holding `bytes`, flushed to disk. On failure it is removed.
  virtual int Write(const std::filesystem::path& file, std::string_view bytes);
  // A new file `to` with the bytes of `from`, flushed to disk; EEXIST when `to` is there already.
  // On failure nothing of `to` is left.
  virtual int Copy(const std::filesystem::path& from, const std::filesystem::path& to);
  // `from` renamed to `to`, replacing whatever `to` was, in one step.
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  virtual int Remove(const std::filesystem::path& file);
  // A rename is only durable once the folder entry itself is on disk.
  virtual void SyncFolder(const std::filesystem::path& folder);

 protected:
  // One write(2) of Write and Copy: the bytes written (fewer than asked is fine), or -1 with errno.
  virtual ssize_t WriteSome(int fd, std::string_view bytes);
};

}  // namespace grel
