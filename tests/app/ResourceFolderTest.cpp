/*
 * Builds small folder trees under the system's temporary folder and checks which resource folder
 * ResourceFolder picks for a program placed in them. Find works from the program's folder alone
 * and falls back on the source tree, while Choose puts a folder given by the user first. The
 * fixture creates and removes the trees, and MakeResources marks a folder as holding resources by
 * writing Scenes/build.yaml.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/ResourceFolder.h"

namespace grel {
namespace {
namespace fs = std::filesystem;

class ResourceFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // One folder per test and process: ctest runs tests side by side.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root = fs::temp_directory_path() /
           ("grel-resource-folder-" + std::string(test->name()) + "-" + std::to_string(::getpid()));
    // A run that was killed never reached TearDown, and its process number can come round again,
    // so leftovers are cleared first.
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }
  // A folder that looks like the game's resources.
  static void MakeResources(const fs::path& folder) {
    fs::create_directories(folder / "Scenes");
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before a test searches for it.
    std::ofstream(folder / "Scenes" / "build.yaml") << "scenes: [Sandbox]\n";
  }
  fs::path root;
};

TEST_F(ResourceFolderTest, AProgramFindsItsResourcesWhereverItsTreeMoved) {
  const fs::path program = root / "moved" / "build";  // a checkout with its build inside, moved
  fs::create_directories(program);
  // Paths compare by their text, so the expected path is normalised to match the one returned.
  // lexically_normal never looks at the disk and so works before the folder exists.
  MakeResources((program / GREL_RESOURCES_FROM_BUILD).lexically_normal());
  EXPECT_EQ(ResourceFolder::Find(program), (program / GREL_RESOURCES_FROM_BUILD).lexically_normal());

  const fs::path installed = root / "prefix" / "bin";  // where `cmake --install` put the game
  fs::create_directories(installed);
  MakeResources((installed / GREL_RESOURCES_FROM_INSTALLED).lexically_normal());
  EXPECT_EQ(ResourceFolder::Find(installed), (installed / GREL_RESOURCES_FROM_INSTALLED).lexically_normal());
}

TEST_F(ResourceFolderTest, WithNothingBesideTheProgramTheSourceTreeItWasBuiltFromServes) {
  fs::create_directories(root / "lonely");
  EXPECT_EQ(ResourceFolder::Find(root / "lonely"), fs::path(GREL_RESOURCE_DIR));
  // The source tree comes last among the candidates, so a folder nearer the program wins over it.
  EXPECT_EQ(ResourceFolder::Candidates(root / "lonely").back(), fs::path(GREL_RESOURCE_DIR));
}

TEST_F(ResourceFolderTest, AFolderGivenOnTheCommandLineServesOnlyWhenItHoldsTheResources) {
  const fs::path program = root / "tree" / "build";
  fs::create_directories(program);
  MakeResources((program / GREL_RESOURCES_FROM_BUILD).lexically_normal());
  MakeResources(root / "mine");
  fs::create_directories(root / "bare");
  std::string error;
  EXPECT_EQ(ResourceFolder::Choose(root / "mine", program, error), root / "mine");
  EXPECT_EQ(ResourceFolder::Choose(std::nullopt, program, error), (program / GREL_RESOURCES_FROM_BUILD).lexically_normal());
  EXPECT_TRUE(error.empty()) << error;
  // The program's own resources are still in place here, so an empty result shows that Choose does
  // not fall back on them when the given folder fails.
  EXPECT_EQ(ResourceFolder::Choose(root / "bare", program, error), std::nullopt) << "never a guess instead";
  EXPECT_EQ(error, "--resources " + (root / "bare").string() + ": no game resources there (no Scenes/build.yaml)");
}

}  // namespace
}  // namespace grel
