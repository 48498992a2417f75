/*
 * Gathers pattern files from disk and hands their text to PatternFile::Read for parsing. Read
 * finds and orders the paths, then ReadFile turns each into an entry holding either a layout or an
 * error, so one refused file does not stop the rest.
 */
#include "tools/patterns/PatternFolder.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "patterns/PatternFile.h"

namespace grel {

PatternFileEntry PatternFolder::ReadFile(const std::filesystem::path& file) {
  PatternFileEntry entry;
  entry.file = file;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    entry.error = PatternError{file.string(), 0, 0, "cannot be read"};
    return entry;
  }
  std::ostringstream text;
  text << in.rdbuf();
  entry.read = PatternFile::Read(text.str(), file.string(), entry.layout, entry.error);
  return entry;
}

std::vector<PatternFileEntry> PatternFolder::Read(const std::filesystem::path& dir) {
  std::vector<PatternFileEntry> out;
  std::error_code ec;
  // A file named directly is read whatever its extension; the .yaml filter applies only to the
  // folder walk.
  if (std::filesystem::is_regular_file(dir, ec)) {
    out.push_back(ReadFile(dir));
    return out;
  }
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".yaml") files.push_back(it->path());
  // Directory iteration has no fixed order; sorting keeps the output the same from run to run.
  std::sort(files.begin(), files.end());
  for (const auto& f : files) out.push_back(ReadFile(f));
  return out;
}

}  // namespace grel
