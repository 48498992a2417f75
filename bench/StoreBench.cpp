// What a start pays for the saved progress: reading a small store file (a few entries, as a game
// keeps) on the first access.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/PersistentStore.h"
#include "platform/data/StoreFile.h"

namespace grel {
namespace {

void BM_ReadSmallStore(benchmark::State& state) {
  Log::SetEcho(false);
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("grel-bench-store-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "store.txt";
  std::ofstream(file, std::ios::binary) << StoreFile::Write({{"Highscore", 120}, {"Level", 4}});
  for (auto _ : state) {
    PersistentStore::SetFile(file);
    benchmark::DoNotOptimize(PersistentStore::GetInt("Highscore"));
  }
  PersistentStore::SetFile({});
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReadSmallStore)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace grel
