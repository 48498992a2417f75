/*
 * Calls the pattern tool's Run with arguments and the folder its program is in, and checks how it
 * settles on a resource folder, its exit code and what it prints. Each test works in a temporary
 * tree, and the resource root, which is shared by the whole process, is put back afterwards.
 */
#include "tools/patterns/PatternTool.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"

namespace grel {
namespace {
namespace fs = std::filesystem;

class PatternToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    root = fs::temp_directory_path() / ("grel-pattern-tool-" + std::to_string(::getpid()));
    fs::remove_all(root);
    previous = ResourceText::Root();
  }
  void TearDown() override {
    ResourceText::SetRoot(previous);
    Log::SetEcho(true);
    // remove_all deletes a symlink itself and does not follow it, so the game's resources behind
    // the link stay.
    fs::remove_all(root);
  }
  fs::path root, previous;
};

// A checkout moved elsewhere: the tool beside its build finds the tree's resources, not the
// folder the tree was built in.
TEST_F(PatternToolTest, FindsTheResourcesOfItsOwnTreeWhereverItMoved) {
  const fs::path program = root / "moved" / "build";
  const fs::path resources = (program / GREL_RESOURCES_FROM_BUILD).lexically_normal();
  fs::create_directories(program);
  fs::create_directories(resources.parent_path());
  fs::create_directory_symlink(GREL_RESOURCE_DIR, resources);
  ::testing::internal::CaptureStdout();
  const int code = PatternTool::Run({"show", (resources / "Patterns" / "Easy" / "Stepping.yaml").string()}, program);
  const std::string shown = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  // The root must be the path through the link, not the folder it points to: that shows it was
  // worked out from the program's place.
  EXPECT_EQ(ResourceText::Root(), resources);
  EXPECT_FALSE(shown.empty());
}

TEST_F(PatternToolTest, ResourcesThatAreNotThereAreRefusedWithOneLine) {
  fs::create_directories(root / "empty");
  ::testing::internal::CaptureStderr();
  const int code = PatternTool::Run({"--resources", (root / "empty").string(), "check", "Patterns"}, root);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(said, "grel-patterns: --resources " + (root / "empty").string() +
                      ": no game resources there (no Scenes/build.yaml)\n");
}

}  // namespace
}  // namespace grel
