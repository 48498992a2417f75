// grel-soak: the game played headless by a random player (soak/SoakDriver.h). It fails, exit 1,
// at the first error-level log line, a crash, a sanitizer's report or a frame that hangs,
// printing the seed, the scene and the frame, and how to run that segment again.
#include <signal.h>
#include <unistd.h>

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "soak/SoakDriver.h"

// The sanitizer build (address and undefined together) reports faults itself, with the stack.
#if defined(__SANITIZE_ADDRESS__)
#define GREL_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GREL_SOAK_SANITIZED 1
#endif
#endif
#ifdef GREL_SOAK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// No frame of the game takes this long, even under the sanitizers: past it the run hangs.
constexpr unsigned kHangSeconds = 120;

// Async-signal-safe: writes only with write(2) and formats numbers by hand.
void WriteText(const char* text) {
  ssize_t ignored = write(STDERR_FILENO, text, std::strlen(text));
  (void)ignored;
}

void WriteNumber(unsigned long long n) {
  char digits[24];
  int i = sizeof(digits);
  digits[--i] = '\0';
  do {
    digits[--i] = char('0' + n % 10);
    n /= 10;
  } while (n > 0 && i > 0);
  WriteText(digits + i);
}

void ReportPosition(const char* what) {
  const grel::SoakPosition& p = grel::SoakDriver::Position();
  WriteText("grel-soak: FAILED: ");
  WriteText(what);
  WriteText(" at seed ");
  WriteNumber(p.seed);
  WriteText(", scene ");
  WriteText(p.scene);
  WriteText(", frame ");
  WriteNumber((unsigned long long)p.frame);
  WriteText("\n");
}

void OnFatalSignal(int signal) {
  ReportPosition(signal == SIGALRM ? "a frame hung" : strsignal(signal));
  _exit(1);
}

#ifdef GREL_SOAK_SANITIZED
void OnSanitizerDeath() { ReportPosition("a sanitizer's report (above)"); }
#endif

void InstallCrashReports() {
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGALRM, &action, nullptr);
  // Under the sanitizers their own report comes first; the death callback adds where.
#ifdef GREL_SOAK_SANITIZED
  __sanitizer_set_death_callback(OnSanitizerDeath);
#else
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &action, nullptr);
#endif
}

std::string Clock(double seconds) {
  const long long s = std::llround(seconds);
  char text[32];
  std::snprintf(text, sizeof(text), "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  grel::SoakOptions options;
  std::string error;
  if (!grel::SoakOptions::Parse(args, options, error)) {
    std::fprintf(stderr, "grel-soak: %s\n%s", error.c_str(), grel::SoakOptions::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(grel::SoakOptions::Usage(), stdout);
    return 0;
  }
  InstallCrashReports();
  grel::SoakDriver driver(options);
  driver.afterFrame = [](grel::World&, long long) { alarm(kHangSeconds); };
  alarm(kHangSeconds);
  const grel::SoakResult r = driver.Run();
  alarm(0);
  for (const std::string& w : r.warnings) std::fprintf(stderr, "grel-soak: warning seen: %s\n", w.c_str());
  std::string scenes;
  for (std::size_t i = 0; i < r.scenesSeen.size(); ++i)
    scenes += (i ? ", " : "") + r.scenesSeen[i] + " " + Clock(r.secondsInScene[i]);
  std::printf("grel-soak: %lld frames, %s of game time, %d segments from seed %" PRIu64
              ", %d button taps, %d ad reports; time in each scene: %s\n",
              r.frames, Clock(r.seconds).c_str(), r.segments, options.seed, r.buttonTaps, r.expectedErrors,
              scenes.c_str());
  if (!r.failed) return 0;
  std::fprintf(stderr, "grel-soak: FAILED: \"%s\" at seed %" PRIu64 ", scene %s (the segment began in %s), frame %lld\n",
               r.error.c_str(), r.seed, r.sceneAtFault.empty() ? "-" : r.sceneAtFault.c_str(),
               r.scene.empty() ? "-" : r.scene.c_str(), r.frame);
  if (!r.scene.empty())
    std::fprintf(stderr, "grel-soak: again: grel-soak --seed %" PRIu64 " --scenes %s --frames %lld\n", r.seed,
                 r.scene.c_str(), r.frame > 0 ? r.frame : 1);
  return 1;
}
