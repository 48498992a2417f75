/*
 * Turns a map of named ints into checksummed text and reads such text back, keeping the entries
 * that are still readable. Parsing walks the text once: the first line sets the version, entry
 * lines fill the result, and the end line is compared with the entries counted and the bytes
 * passed so far. Faults are noted by line instead of failing the parse. Writing puts out the same
 * layout, so valid keys, up to kMaxEntries of them, read back without a problem.
 */
#include "platform/data/StoreFile.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "platform/core/CharConv.h"
#include "platform/data/Checksum.h"

namespace grel {
namespace {

constexpr std::string_view kHeaderV1 = "grel-store 1";
constexpr std::string_view kHeaderV2 = "grel-store 2";
constexpr std::string_view kEnd = "end ";
constexpr std::size_t kProblemsNoted = 5;

// Succeeds only when the number takes up the whole text: '12x' fails although it starts with one.
// A leading plus is refused, and in base 16 a minus too.
template <class T>
bool ReadWhole(std::string_view text, T& out, int base = 10) {
  if (text.empty() || text.front() == '+' || (base == 16 && text.front() == '-')) return false;
  auto [ptr, ec] = FromChars(text.data(), text.data() + text.size(), out, base);
  return ec == std::errc() && ptr == text.data() + text.size();
}

class Reader {
 public:
  StoreContents Read(std::string_view text) {
    text_ = text;
    std::size_t pos = 0;
    while (pos < text.size() && !stopped_) {
      const std::size_t lineStart = pos;
      const std::size_t end = text.find('\n', pos);
      const bool cut = end == std::string_view::npos;
      std::string_view line = text.substr(pos, cut ? std::string_view::npos : end - pos);
      pos = cut ? text.size() : end + 1;
      ++line_;
      // Tolerate a file that went through an editor with CRLF line ends.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line_ == 1 && ReadHeader(line)) continue;
      // No entry can be taken for the end line: entries have a '=', the end line never does.
      if (line.substr(0, kEnd.size()) == kEnd && line.find('=') == std::string_view::npos) {
        ReadEnd(line, lineStart);
        continue;
      }
      // Tested after the header and the end line, so either still counts without its line break.
      // The end line can bear that because its checksum must have exactly 8 digits.
      if (cut) {
        Note("the last line is cut short");
        break;
      }
      if (sawEnd_) Note("an entry after the end line");
      ReadEntry(line);
    }
    if (line_ == 0) Note(1, "empty file, expected the header '" + std::string(kHeaderV2) + "'");
    else if (version_ == 2 && !sawEnd_ && !stopped_) Note(line_ + 1, "the end line is missing: the file was cut short");
    return std::move(out_);
  }

 private:
  bool ReadHeader(std::string_view line) {
    if (line == kHeaderV1) version_ = 1;
    else if (line == kHeaderV2) version_ = 2;
    else Note("expected the header '" + std::string(kHeaderV2) + "'");
    return version_ != 0;  // a line that is no header may still be an entry
  }

  void ReadEnd(std::string_view line, std::size_t lineStart) {
    if (sawEnd_) {
      Note("a second end line");
      return;
    }
    // Set before the line is checked, so that a malformed end line is not also reported as
    // missing.
    sawEnd_ = true;
    const std::string_view rest = line.substr(kEnd.size());
    const std::size_t space = rest.find(' ');
    std::size_t count = 0;
    std::uint32_t crc = 0;
    const std::string_view crcText = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    if (space == std::string_view::npos || !ReadWhole(rest.substr(0, space), count) || crcText.size() != 8 ||
        !ReadWhole(crcText, crc, 16)) {
      Note("expected 'end <entries> <checksum>'");
      return;
    }
    // A wrong count hides the checksum result, so at most one of the two is noted. The checksum
    // covers the raw bytes, carriage returns included.
    if (count != entries_)
      Note("the end line counts " + std::to_string(count) + " entries, the file holds " + std::to_string(entries_));
    else if (crc != Checksum::Crc32(text_.substr(0, lineStart)))
      Note("the checksum does not match: the file was changed or damaged");
  }

  void ReadEntry(std::string_view line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return Note("expected key=value");
    const std::string_view key = line.substr(0, eq);
    const std::string_view valueText = line.substr(eq + 1);
    if (!StoreFile::IsValidKey(key)) return Note("invalid key");
    int value = 0;
    auto [ptr, ec] = FromChars(valueText.data(), valueText.data() + valueText.size(), value);
    if (ec == std::errc::result_out_of_range) return Note("value out of int range");
    if (ec != std::errc() || ptr != valueText.data() + valueText.size() || valueText.empty())
      return Note("value is not an integer");
    // Counted before the duplicate test, because the end line counts entry lines: 'a=1' and 'a=2'
    // agree with a count of 2 though one value is kept.
    ++entries_;
    if (out_.values.size() >= StoreFile::kMaxEntries) {
      Note("more than " + std::to_string(StoreFile::kMaxEntries) + " entries; the rest is not read");
      stopped_ = true;
      return;
    }
    // Write never puts a key twice, so a repeat means the file was altered: the first one stays.
    const auto [it, fresh] = keyLines_.emplace(std::string(key), line_);
    if (!fresh) return Note("the key is given twice (lines " + std::to_string(it->second) + " and " + std::to_string(line_) + ")");
    out_.values.emplace(std::string(key), value);
  }

  void Note(std::string reason) { Note(line_, std::move(reason)); }
  // Past kProblemsNoted only the count grows: 7 faults keep 5 notes, and Summary ends with '(and 2
  // more)'.
  void Note(int line, std::string reason) {
    if (out_.problems.size() < kProblemsNoted) out_.problems.push_back({line, std::move(reason)});
    ++out_.problemCount;
  }

  std::string_view text_;
  StoreContents out_;
  std::map<std::string, int, std::less<>> keyLines_;
  int line_ = 0;
  int version_ = 0;
  std::size_t entries_ = 0;
  bool sawEnd_ = false;
  bool stopped_ = false;
};

}  // namespace

std::string StoreContents::Summary() const {
  std::string out;
  for (const StoreProblem& p : problems) {
    if (!out.empty()) out += "; ";
    if (p.line > 0) out += "line " + std::to_string(p.line) + ": ";
    out += p.reason;
  }
  if (problemCount > problems.size()) out += " (and " + std::to_string(problemCount - problems.size()) + " more)";
  return out;
}

StoreContents StoreFile::Parse(std::string_view text) { return Reader().Read(text); }

// Keys go out as given, so each must already pass IsValidKey: key 'a=b' with value 1 would give
// 'a=b=1', which ReadEntry splits at the first '=' and refuses.
std::string StoreFile::Write(const std::map<std::string, int, std::less<>>& values) {
  std::string out(kHeaderV2);
  out += '\n';
  char number[16];
  for (const auto& [key, value] : values) {
    auto [end, ec] = ToChars(number, number + sizeof number, value);
    out += key;
    out += '=';
    out.append(number, end);
    out += '\n';
  }
  // Room for 8 digits and the terminating null. The sum is taken before the end line is appended,
  // over the same range that ReadEnd checks.
  char crc[9];
  std::snprintf(crc, sizeof crc, "%08x", unsigned(Checksum::Crc32(out)));
  out += std::string(kEnd) + std::to_string(values.size()) + " " + crc + "\n";
  return out;
}

// A space is allowed, so a key may begin with 'end '. Bytes above 0x7e fail whether or not char is
// signed, since as negative values they are below 0x20.
bool StoreFile::IsValidKey(std::string_view key) {
  if (key.empty() || key.size() > kMaxKeyBytes) return false;
  for (char c : key)
    if (c < 0x20 || c > 0x7e || c == '=') return false;
  return true;
}

}  // namespace grel
