// Gold buys characters: one purse for every mode, a purchase refused when the purse is short, a
// character bought once and chosen for every dungeon mode, kept across a restart and whatever the
// store file holds.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "modes/Game1.h"
#include "modes/Game2.h"
#include "modes/Game3.h"
#include "platform/core/SceneObject.h"
#include "platform/data/PersistentStore.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshDrawer.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "shell/Characters.h"
#include "support/ShellWorld.h"
#include "tileworld/GrelPlayerController.h"

namespace grel {
namespace {

// Turns a character's id into its index and reports an unknown id. The check is an EXPECT because
// ASSERT cannot stand in a function that returns a value, so the test goes on after it.
int Index(const char* id) {
  const int i = Characters::IndexOf(id);
  EXPECT_GE(i, 0) << id;
  return i;
}

// A restart of the game: the store written, then read back from its file.
void Restart() {
  // Saving comes first because the reload reads only what the file holds. ASSERT leaves just this
  // helper when it fails, so the calling test carries on and its own checks fail after it.
  ASSERT_TRUE(PersistentStore::Save());
  PersistentStore::Reload();
}

TEST(CharactersTest, AtLeastSixCharactersEachWithAPriceAndEveryPartOfOurOwnAssets) {
  test::ShellWorld shell;  // the built-in meshes and materials
  const auto& all = Characters::All();
  ASSERT_GE(all.size(), 6u);
  EXPECT_EQ(all[0].price, 0) << "the knight is free";
  // Starts at 1 because each price is compared with the one before it. With the knight at 0 and
  // every step strictly upwards, no other character can be free.
  for (std::size_t i = 1; i < all.size(); ++i) {
    SCOPED_TRACE(all[i].id);
    EXPECT_GT(all[i].price, all[i - 1].price) << "dearer along the page";
    EXPECT_FALSE(all[i].parts.empty()) << "looks unlike the knight";
    // A part may leave its material or its mesh null. Only a name that is given has to be found
    // among the built-in ones.
    for (const CharacterPart& p : all[i].parts) {
      if (p.material) {
        EXPECT_NE(Material::Named(p.material), nullptr) << p.material;
      }
      if (p.mesh) {
        EXPECT_NE(Mesh::Named(p.mesh), nullptr) << p.mesh;
      }
    }
  }
}

TEST(CharactersTest, APurchaseWithTooLittleGoldIsRefusedAndABoughtCharacterIsKeptAfterARestart) {
  test::ShellWorld shell;
  const int ranger = Index("Ranger");
  const int price = Characters::All()[std::size_t(ranger)].price;
  // Counts on a purse that starts empty, so this leaves it exactly one gold below the price.
  Characters::Earn(price - 1);
  EXPECT_FALSE(Characters::Buy(ranger)) << "one gold short";
  EXPECT_EQ(Characters::Purse(), price - 1) << "nothing spent";
  EXPECT_FALSE(Characters::Owns(ranger));
  EXPECT_FALSE(Characters::Choose(ranger)) << "not owned, not chosen";
  EXPECT_EQ(Characters::Chosen(), 0);

  // The one gold that was missing brings the purse to the price itself, so a purse equal to the
  // price must be accepted and end at 0.
  Characters::Earn(1);
  EXPECT_TRUE(Characters::Buy(ranger)) << "exactly enough";
  EXPECT_EQ(Characters::Purse(), 0);
  // The purse is filled to the full price again so that the second purchase can be refused only
  // because the ranger is already owned, not for want of gold. The price must still be there
  // afterwards.
  Characters::Earn(price);
  EXPECT_FALSE(Characters::Buy(ranger)) << "bought once";
  EXPECT_EQ(Characters::Purse(), price);
  EXPECT_TRUE(Characters::Choose(ranger));
  Restart();
  EXPECT_TRUE(Characters::Owns(ranger));
  EXPECT_EQ(Characters::Chosen(), ranger);
  EXPECT_EQ(Characters::Purse(), price);
}

TEST(CharactersTest, ThePurseAndTheChoiceReadSafelyWhateverTheStoreHolds) {
  test::ShellWorld shell;
  struct Case {
    const char* what;
    const char* store;  // the store file's entries, as a damaged or hand-edited file may leave them
    int purse;
    const char* chosen;
  };
  const std::string ranger = "Character.Owned.Ranger";
  // Each case names the character expected after the reload. They take Ranger to be character 1:
  // the last case reads Character.Chosen=1 with Character.Owned.Ranger=1 as Ranger, while the same
  // choice with 2 as the owned mark falls back to the knight. A change in the order of the
  // characters means changing these entries too.
  const Case cases[] = {
      {"nothing kept", "", 0, "Knight"},
      {"a negative purse", "Purse=-50\n", 0, "Knight"},
      {"a choice past the last character", "Character.Chosen=99\n", 0, "Knight"},
      {"a negative choice", "Character.Chosen=-1\n", 0, "Knight"},
      {"a choice never bought", "Character.Chosen=1\n", 0, "Knight"},
      {"a bought one marked 2", "Character.Chosen=1\nCharacter.Owned.Ranger=2\n", 0, "Knight"},
      {"a bought and chosen one", "Purse=7\nCharacter.Chosen=1\nCharacter.Owned.Ranger=1\n", 7, "Ranger"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The keys are dropped before every case so that a value left by the previous one cannot pass
    // for one read from the file.
    for (const char* key : {"Purse", "Character.Chosen", "Character.Owned.Ranger"}) PersistentStore::DeleteKey(key);
    {
      // Entries of the first store format, the one without a count and checksum.
      std::ofstream(shell.store.file, std::ios::binary) << "grel-store 1\nHighscore=12\nLevel=3\n" << c.store;
    }
    // The temporary stream is closed at the end of its own statement, so the whole text is on disk
    // before it is read back.
    PersistentStore::Reload();
    // These two entries prove that the file was really read. Most cases expect an empty purse and
    // the knight, which a file refused as a whole would give as well.
    EXPECT_EQ(PersistentStore::GetInt("Highscore"), 12) << "an earlier format still reads";
    EXPECT_EQ(PersistentStore::GetInt("Level"), 3);
    EXPECT_EQ(Characters::Purse(), c.purse);
    EXPECT_EQ(Characters::Chosen(), Index(c.chosen));
  }
  // Adding 20 to INT_MAX - 3 would pass the largest int by 17, so the sum has to stop at INT_MAX.
  PersistentStore::SetInt("Purse", INT_MAX - 3);
  Characters::Earn(20);
  EXPECT_EQ(Characters::Purse(), INT_MAX) << "the purse fills up, it does not wrap round";
}

// Finds the drawer by the name of its scene object, taking the first match among the player's
// children. The result is null when no part is called Torso, so callers check it before use.
MeshDrawer* TorsoOf(SceneObject& player) {
  for (MeshDrawer* d : player.FindAllInChildren<MeshDrawer>())
    if (d->GetSceneObject().Name() == "Torso") return d;
  return nullptr;
}

TEST(CharactersTest, TheChosenCharacterPlaysInEveryDungeonModeAndTheirGoldGoesToOnePurse) {
  test::ShellWorld shell;
  const int ember = Index("Ember");
  // The amount only has to cover Ember's price; the purchase below fails the test if it no longer
  // does.
  PersistentStore::SetInt("Purse", 800);
  ASSERT_TRUE(Characters::Buy(ember));
  ASSERT_TRUE(Characters::Choose(ember));
  for (const char* scene : {"Game1", "Game2", "Game3"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(shell.game.world.LoadSceneNow(scene));
    shell.game.Run(2);
    // Game2 is started by hand here, while the other two modes are only given frames to run. The
    // lookup gives null in a scene without the mode, so one loop body serves all three scenes.
    if (Game2* levels = shell.game.world.FindComponent<Game2>()) levels->StartGame();
    shell.game.Run(150);  // the board and its character are laid
    // Read just before the coin and compared as a difference, since the purse is shared and
    // already holds what the earlier scenes in this loop brought in.
    const int purse = Characters::Purse();
    if (Game1* endless = shell.game.world.FindComponent<Game1>()) endless->PickedUpCoin({0, 0, 0});
    if (Game2* levels = shell.game.world.FindComponent<Game2>()) levels->PickedUpCoin({0, 0, 0});
    if (Game3* floors = shell.game.world.FindComponent<Game3>()) floors->PickedUpCoin({0, 0, 0});
    EXPECT_GT(Characters::Purse(), purse) << "the mode's gold goes into the purse";
    GrelPlayerController* player = shell.game.world.FindComponent<GrelPlayerController>();
    ASSERT_NE(player, nullptr);
    MeshDrawer* torso = TorsoOf(player->GetSceneObject());
    ASSERT_NE(torso, nullptr);
    // The torso's material is how the test tells Ember from the other looks: the player spawned by
    // each mode must wear it without being told so by the test.
    EXPECT_EQ(torso->material, Material::Named("FireOrange"));
  }
  ASSERT_TRUE(shell.game.world.LoadSceneNow("Home"));
}

TEST(CharactersTest, ThePageBuysWhenThePurseAllowsAndSaysSoWhenItDoesNot) {
  test::ShellWorld shell;
  World& world = shell.game.world;
  const int miner = Index("Miner");
  const int price = Characters::All()[std::size_t(miner)].price;
  PersistentStore::SetInt("Purse", price - 10);
  ASSERT_TRUE(world.LoadSceneNow("Characters"));
  shell.game.Run(5);
  const std::string card = "Card" + std::to_string(miner);
  SceneObject* cardObject = world.FindByName(card);
  ASSERT_NE(cardObject, nullptr);
  // Looks the text up afresh on each call, so the same lambda shows the card before and after a
  // tap. A missing part yields "(none)", which fails the comparison with a readable message.
  auto text = [&](const char* part) {
    for (UiText* t : cardObject->FindAllInChildren<UiText>())
      if (t->GetSceneObject().Name() == part) return t->text;
    return std::string("(none)");
  };
  EXPECT_EQ(text("Price"), std::to_string(price) + " gold");
  EXPECT_EQ(text("Label"), "BUY");
  const auto buttons = cardObject->FindAllInChildren<UiButton>();
  // The card has a single button whose meaning changes with its state: it buys first, then
  // chooses. That is why one pointer serves all the taps below.
  ASSERT_EQ(buttons.size(), 1u);
  SceneObject* button = &buttons[0]->GetSceneObject();
  auto tapButton = [&] {
    // The tap goes through scripted input at the middle of the button's rect on screen, and the
    // frames after it let the page handle the press and update its texts.
    const Vec2 at = button->GetComponent<UiRect>()->ScreenRect().Center();
    shell.game.script.Tap(at.x, at.y);
    shell.game.Run(3);
  };
  tapButton();
  EXPECT_EQ(text("Price"), "Not enough gold");
  EXPECT_EQ(Characters::Purse(), price - 10);
  EXPECT_FALSE(Characters::Owns(miner));

  // The purse is set in the store while the page is open, so the page must read it at the tap.
  // From price + 5 the purchase leaves 5.
  PersistentStore::SetInt("Purse", price + 5);
  tapButton();
  EXPECT_TRUE(Characters::Owns(miner));
  EXPECT_EQ(Characters::Purse(), 5);
  EXPECT_EQ(text("Price"), "Owned");
  EXPECT_EQ(text("Label"), "CHOOSE");
  tapButton();
  EXPECT_EQ(Characters::Chosen(), miner);
  EXPECT_EQ(text("Label"), "PLAYING");
  Restart();
  EXPECT_EQ(Characters::Chosen(), miner) << "kept at once, as gold is spent";
}

}  // namespace
}  // namespace grel
