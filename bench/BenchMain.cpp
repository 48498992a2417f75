// Google Benchmark's usual main, then the scenes benchmarks kept are let go (BenchEnd.h).
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include "BenchEnd.h"

namespace grel::bench {
namespace {
// Built on the first call, so AtEnd works even from another file's static initialiser.
std::vector<std::function<void()>>& Releases() {
  static std::vector<std::function<void()>> releases;
  return releases;
}
}  // namespace

void AtEnd(std::function<void()> release) { Releases().push_back(std::move(release)); }

void ReleaseAll() {
  auto& releases = Releases();
  while (!releases.empty()) {
    // Taken off the list before it runs: a release that calls AtEnd may reallocate the vector, and
    // what it adds runs next in this loop.
    const std::function<void()> release = std::move(releases.back());
    releases.pop_back();
    release();
  }
}

}  // namespace grel::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // An unknown flag exits before any benchmark runs, skipping ReleaseAll.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  grel::bench::ReleaseAll();
  return 0;
}
