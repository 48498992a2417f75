// The two project lists read at start-up: layer names and the build list of scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"
#include "platform/data/SceneFile.h"
#include "platform/physics/LayerNames.h"

namespace grel {
namespace {

// Feeds malformed layer-name and build-list text to the two parsers and checks that each is
// refused whole, with one Error entry holding both the file's name and the reason. Each table row
// is parsed straight from a string, and ErrorSays then searches the captured log. That capture is
// shared by the rows, so it is emptied before each parse; otherwise an earlier row's error could
// satisfy a later one. The last test goes through a real file under a temporary resource root.
struct ListFile {
  const char* name;
  const char* text;
  const char* reason;  // in the one error line, with the file's name
};

class ProjectFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCapture();
  }
  void TearDown() override { Log::SetEcho(true); }
  bool ErrorSays(const std::string& where, const char* reason) {
    for (const auto& e : Log::Captured())
      if (e.level == LogLevel::Error && e.text.find(where) != std::string::npos &&
          e.text.find(reason) != std::string::npos)
        return true;
    return false;
  }
};

// Each of these once threw out of start-up with an uncaught exception.
TEST_F(ProjectFilesTest, LayerFilesOfTheWrongShapeAreRefusedAndChangeNothing) {
  const ListFile cases[] = {
      {"PlainScalar", "Ground\n", "must be a map under \"layers\""},
      {"List", "- 8\n- Ground\n", "must be a map under \"layers\""},
      {"LayersAScalar", "layers: 8\n", "must be a map under \"layers\""},
      {"ListAsKey", "layers:\n  [8]: Ground\n", "layers.yaml:2:3: a key must be a plain name, not a list"},
      {"NumberTwice", "layers:\n  8: Ground\n  8: Floor\n", "given twice in one map (lines 2 and 3)"},
      {"AliasCycle", "layers: &l {8: *l}\n", "inside the node it names"},
  };
  Layers::ClearNames();
  // A marker that no case mentions: finding it at 20 afterwards shows that refused text did not
  // wipe the names already set.
  Layers::SetName(20, "Kept");
  for (const ListFile& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCapture();
    EXPECT_EQ(ParseLayerNames(c.text, "layers.yaml"), std::nullopt);
    EXPECT_TRUE(ErrorSays("layers.yaml", c.reason)) << (Log::Captured().empty() ? "" : Log::Captured().back().text);
  }
  EXPECT_FALSE(LoadLayerNames("/nonexistent/layers.yaml"));
  EXPECT_EQ(Layers::NameToLayer("Kept"), 20);
  Layers::ClearNames();
}

TEST_F(ProjectFilesTest, BuildListsOfTheWrongShapeAreRefusedWhole) {
  // In NameAList the inner bracket is the 19th character. The valid name before it must not
  // survive either: the result is empty.
  const ListFile cases[] = {
      {"PlainScalar", "Sandbox\n", "build.yaml:1:1: expected `scenes: [...]`"},
      {"List", "- Sandbox\n- Demo\n", "build.yaml:1:1: expected `scenes: [...]`"},
      {"ScenesAMap", "scenes: {Sandbox: 1}\n", "expected `scenes: [...]`"},
      {"NameAList", "scenes: [Sandbox, [Demo]]\n", "build.yaml:1:19: expected a scene name"},
      {"EmptyName", "scenes: [Sandbox, \"\"]\n", "must not be empty"},
      {"NameTwice", "scenes:\n  - Sandbox\n  - Demo\n  - Sandbox\n", "\"Sandbox\" is listed twice (lines 2 and 4)"},
      {"ScenesTwice", "scenes: [Sandbox]\nscenes: [Demo]\n", "given twice in one map"},
  };
  for (const ListFile& c : cases) {
    SCOPED_TRACE(c.name);
    Log::ClearCapture();
    EXPECT_TRUE(SceneFile::ParseBuildList(c.text, "build.yaml").empty());
    EXPECT_TRUE(ErrorSays("build.yaml", c.reason)) << (Log::Captured().empty() ? "" : Log::Captured().back().text);
  }
  // A good list comes through complete and in order, so the parser is not simply refusing
  // everything.
  EXPECT_EQ(SceneFile::ParseBuildList("scenes: [Sandbox, Demo]\n", "build.yaml"),
            (std::vector<std::string>{"Sandbox", "Demo"}));
}

TEST_F(ProjectFilesTest, AResourceTooLargeToBeOursIsNotRead) {
  const auto root = std::filesystem::temp_directory_path() /
                    ("grel-project-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(root / "Scenes");
  {
    std::ofstream out(root / "Scenes" / "build.yaml", std::ios::binary);
    // Valid list text followed by one long comment, so only the size, 19 bytes over the limit, can
    // cause the refusal.
    out << "scenes: [Sandbox]\n#";
    out << std::string(ResourceText::kMaxBytes, 'x');
  }
  // The root is shared by the whole process, so it is put back before the folder is deleted.
  const auto previous = ResourceText::Root();
  ResourceText::SetRoot(root);
  EXPECT_TRUE(SceneFile::LoadBuildList().empty());
  EXPECT_TRUE(ErrorSays("build.yaml", "more than the 8388608 it may have"));
  ResourceText::SetRoot(previous);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace grel
