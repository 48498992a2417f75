#pragma once
// How the readers of outside data (scene, template, pattern and project files) refuse a file:
// the reason and the place it was found, reported as "path:line:column: reason".
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace YAML {
class Node;
}

namespace grel {

// A file error with the place it was found (line and column count from 1; 0 when unknown).
struct LoadError : std::runtime_error {
  int line = 0, column = 0;
  LoadError(const std::string& what, int l, int c) : std::runtime_error(what), line(l), column(c) {}
  // "where:line:column: reason", or "where: reason" when the place is unknown.
  std::string Describe(std::string_view where) const;
};

// A value from a file as an error quotes it: between `quote`s, each control character shown as
// '?', and past kQuotedValueBytes cut (never inside a character) with its whole length said,
// so that a 3 MB value does not flood the log.
constexpr std::size_t kQuotedValueBytes = 80;
std::string QuotedValue(std::string_view value, char quote = '"');

// Throws a LoadError at the node's place in its file.
[[noreturn]] void FailAt(const YAML::Node& node, const std::string& reason);

}  // namespace grel
