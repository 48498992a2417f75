/*
 * Filters log lines by level, prints them if echo is on and appends them to a bounded in-memory
 * capture. Info, Warning and Error go through Write, which holds the mutex while printing and
 * storing. ClearCapture and Contains take the same mutex, which is not recursive, so code holding
 * it must not log.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace grel {
namespace {
LogLevel gLevel = LogLevel::Info;
bool gEcho = true;
std::vector<LogEntry> gCapture;
constexpr std::size_t kCaptureLimit = 10000;
// The Java bridge may log from a thread it attached; lines must not interleave or race.
std::mutex gMutex;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  // Relies on the numeric order of LogLevel: at Warning (1), Info (0) is dropped.
  if (level < gLevel) return;
  std::lock_guard lock(gMutex);
  // A string_view need not end in a null character, so the length is passed along.
  if (gEcho) std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), int(text.size()), text.data());
  // A long soak run must not grow without bound: keep the newest half when full.
  if (gCapture.size() >= kCaptureLimit) gCapture.erase(gCapture.begin(), gCapture.begin() + kCaptureLimit / 2);
  gCapture.push_back({level, std::string(text)});
}

void Log::SetLevel(LogLevel level) { gLevel = level; }
LogLevel Log::Level() { return gLevel; }

// On an unknown name, out keeps its previous value.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
  if (name == "info") out = LogLevel::Info;
  else if (name == "warning") out = LogLevel::Warning;
  else if (name == "error") out = LogLevel::Error;
  else return false;
  return true;
}

void Log::SetEcho(bool echo) { gEcho = echo; }
// Refers to the live capture, so its contents change with later writes and clears.
const std::vector<LogEntry>& Log::Captured() { return gCapture; }
void Log::ClearCapture() {
  std::lock_guard lock(gMutex);
  gCapture.clear();
}

bool Log::Contains(std::string_view text, LogLevel level) {
  std::lock_guard lock(gMutex);
  for (const auto& e : gCapture)
    if (e.level == level && e.text.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace grel
