#pragma once
// The text of the persistent store's file (PersistentStore.h), read and written:
//
//   grel-store 2
//   key=value          one line per entry, keys sorted, value a decimal int
//   end <n> <crc>      the number of entries, and the CRC-32 of every byte before this line
//                      as 8 lower-case hex digits: a cut or an edit anywhere breaks one of them
//
// Files of version 1 (the same without the end line, as written before it existed) are read as
// they are. Reading never gives up at the first fault: every well-formed entry is kept and each
// fault is noted with its line, so a damaged file loses only what cannot be read. A last line with
// no line break after it was cut, and is not kept even when it reads as an entry: a value cut short
// would read as a smaller number.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace grel {

struct StoreProblem {
  int line = 0;  // from 1
  std::string reason;
};

struct StoreContents {
  std::map<std::string, int, std::less<>> values;
  std::vector<StoreProblem> problems;  // the first few, in file order
  std::size_t problemCount = 0;        // all of them

  bool Damaged() const { return problemCount > 0; }
  // "line 3: expected key=value; line 9: ... (and 4 more)".
  std::string Summary() const;
};

class StoreFile {
 public:
  static constexpr int kVersion = 2;
  // Far more than a game stores; a file with more entries is not ours, and the rest is not read.
  static constexpr std::size_t kMaxEntries = 10000;
  static constexpr std::size_t kMaxKeyBytes = 256;

  static StoreContents Parse(std::string_view text);
  static std::string Write(const std::map<std::string, int, std::less<>>& values);

  // Non-empty, at most kMaxKeyBytes, printable ASCII other than '=': no key can break a line.
  static bool IsValidKey(std::string_view key);
};

}  // namespace grel
