#pragma once
// The engine log: three levels, written to standard error and kept in a capture that tests read.
#include <string>
#include <string_view>
#include <vector>

namespace grel {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

struct LogEntry {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Lines below this level are neither printed nor captured.
  static void SetLevel(LogLevel level);
  static LogLevel Level();
  // Parses "info", "warning" or "error"; false for anything else.
  static bool ParseLevel(std::string_view name, LogLevel& out);
  // Standard error output can be silenced (tests keep their output readable); the capture stays.
  static void SetEcho(bool echo);

  static const std::vector<LogEntry>& Captured();
  static void ClearCapture();
  // True when some captured line at the level contains the text.
  static bool Contains(std::string_view text, LogLevel level = LogLevel::Info);
};

}  // namespace grel
