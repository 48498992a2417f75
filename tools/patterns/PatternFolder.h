#pragma once
// Every pattern file under a folder, read for the designer tools: in path order, each with its
// layout or the reason it was refused.
#include <filesystem>
#include <string>
#include <vector>

#include "patterns/PatternLayout.h"

namespace grel {

struct PatternFileEntry {
  std::filesystem::path file;
  bool read = false;
  PatternLayout layout;  // when read
  PatternError error;    // when not
};

class PatternFolder {
 public:
  // Every .yaml file under `dir` (its subfolders too), or the one file `dir` names.
  static std::vector<PatternFileEntry> Read(const std::filesystem::path& dir);
  // One file.
  static PatternFileEntry ReadFile(const std::filesystem::path& file);
};

}  // namespace grel
