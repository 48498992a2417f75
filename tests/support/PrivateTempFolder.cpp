// Every test process gets a temporary folder of its own, so that tests run side by side (ctest -j,
// or two checkouts on one machine) never share the files they make under temp_directory_path().
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

struct PrivateTempFolder {
  std::filesystem::path folder;
  PrivateTempFolder() {
    std::error_code ec;
    const std::filesystem::path shared = std::filesystem::temp_directory_path(ec);
    if (ec) return;
    folder = shared / ("grel-tests-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    if (!ec) ::setenv("TMPDIR", folder.c_str(), 1);
  }
  ~PrivateTempFolder() {
    std::error_code ec;
    if (!folder.empty()) std::filesystem::remove_all(folder, ec);
  }
};

const PrivateTempFolder privateTempFolder;

}  // namespace
