#pragma once
// A resource folder of a test's own: files written into a fresh temporary folder that is the
// resource root for the test's life; the template store starts and ends empty.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"

namespace grel::test {

class TempResources {
 public:
  TempResources() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "grel-res-" + std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    root = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    previous_ = ResourceText::Root();
    ResourceText::SetRoot(root);
    TemplateStore::Clear();
  }
  ~TempResources() {
    TemplateStore::Clear();
    ResourceText::SetRoot(previous_);
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  TempResources(const TempResources&) = delete;
  TempResources& operator=(const TempResources&) = delete;

  // Writes `text` to the resource path (with its extension), making its folders.
  std::filesystem::path Write(std::string_view path, std::string_view text) const {
    std::filesystem::path file = root / std::filesystem::path(path);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

  std::filesystem::path root;

 private:
  std::filesystem::path previous_;
};

}  // namespace grel::test
