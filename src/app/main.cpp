/*
 * Turns the arguments into options and hands them to the app, whose result is the exit code; a
 * parse error ends with 2 before that.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  grel::CommandLine options;
  std::string error;
  if (!grel::CommandLine::Parse(args, options, error)) {
    std::fprintf(stderr, "grel-arcade: %s\n%s", error.c_str(), grel::CommandLine::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(grel::CommandLine::Usage(), stdout);
    return 0;
  }
  return grel::App(options).Run();
}
