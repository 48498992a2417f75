// A mode's best result, read from the label that shows it and kept in the store.
#include <gtest/gtest.h>

#include <string>

#include "platform/data/PersistentStore.h"
#include "platform/ui/UiText.h"
#include "shell/BestResult.h"
#include "support/ShellWorld.h"

namespace grel {
namespace {

// Digits are all that count: "-5" gives 5 because the minus sign is skipped, and "FLOOR 12 of 3"
// gives the later number. Text without digits gives -1, and a number too large for an int is held
// at 2147483647.
TEST(BestResultTest, TheNumberIsTheLastRunOfDigitsInTheText) {
  struct Case {
    const char* text;
    int number;
  } cases[] = {{"42", 42}, {"Level 7", 7}, {"FLOOR 12 of 3", 3}, {"", -1}, {"no number", -1},
               {"99999999999999", 2147483647}, {"-5", 5}, {"12 tiles", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BestResult::NumberIn(c.text), c.number);
  }
}

TEST(BestResultTest, AResultIsKeptOnlyWhenItBeatsTheStoredOneAndSavedWhenTheSceneEnds) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  PersistentStore::SetInt("BestDistance", 10);
  // Puts 10 on disk, so that the Reload at the end would bring back 10 if the new best had not
  // been saved.
  PersistentStore::Save();
  SceneObject* label = world.CreateObject("Text_Score");
  auto* text = label->AddComponent<UiText>();
  auto* best = world.CreateObject("Best")->AddComponent<BestResult>();
  best->key = "BestDistance";
  best->source = Ref<UiText>(text);
  text->SetText("7");
  // One frame lets the component read the label. 7 is below the stored 10 and changes nothing; 15
  // replaces it.
  shell.game.Run(1);
  EXPECT_EQ(PersistentStore::GetInt("BestDistance"), 10);
  text->SetText("15");
  shell.game.Run(1);
  EXPECT_EQ(PersistentStore::GetInt("BestDistance"), 15);
  world.Destroy(&best->GetSceneObject());
  shell.game.Run(1);
  // Reads the store again from disk, so the last check does not rest on the value still held in
  // memory.
  PersistentStore::Reload();
  EXPECT_EQ(PersistentStore::GetInt("BestDistance"), 15) << "on disk once the scene has gone";
}

}  // namespace
}  // namespace grel
