#pragma once
// Pattern files made in a test and read with the game's own tile templates, shared legend and
// settings (a board 7 cells wide): for the checker and the designer tools.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Registration.h"
#include "patterns/PatternFile.h"
#include "platform/core/Log.h"
#include "platform/data/ResourceText.h"
#include "platform/data/TemplateStore.h"
#include "platform/physics/LayerNames.h"
#include "tileworld/PatternSettings.h"

namespace grel::test {

class PatternFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    ResourceText::SetRoot(GREL_RESOURCE_DIR);
    TemplateStore::Clear();
    LoadLayerNames(ResourceText::Root() / "ProjectSettings" / "layers.yaml");
    RegisterAllTypes();
    PatternSettings::PatternSettingsLoad();
  }
  void TearDown() override {
    TemplateStore::Clear();
    Log::SetEcho(true);
  }

  // A pattern file: the `pattern:` fields on line 1, an optional legend, then the grid lines.
  static std::string File(const std::string& fields, const std::vector<std::string>& grid,
                          const std::string& legend = "") {
    std::string text = "pattern: {" + fields + "}\n" + legend + "grid: |\n";
    for (const auto& line : grid) text += "  " + line + "\n";
    return text;
  }
  // Reads it; a refused file fails the test.
  PatternLayout Read(const std::string& text, const std::string& file = "Fixture.yaml") {
    PatternLayout layout;
    PatternError error;
    EXPECT_TRUE(PatternFile::Read(text, file, layout, error)) << error.Text();
    return layout;
  }
};

}  // namespace grel::test
