#pragma once
// The characters gold buys, and the purse it comes from.
//
// Gold from every dungeon mode goes into one purse, kept in the store as "Purse" (not from a
// replay, which keeps nothing). Each character is the knight's figure (Templates/Characters/Player)
// dressed in other parts of our own meshes and materials, with a price; one is bought once, kept as
// "Character.Owned.<id>" = 1, and the one chosen ("Character.Chosen", its id) plays in every dungeon
// mode. The knight is free and always owned. Whatever the store holds (a damaged file recovered,
// an entry missing, out of range or negative), the purse reads as 0 or more and the choice as a
// character that is owned, else the knight.
#include <string>
#include <string_view>
#include <vector>

namespace grel {

class SceneObject;

struct CharacterPart {
  const char* part;      // a child of the figure's body: "Torso", "Head", "Helmet", "Shield", ...
  const char* mesh;      // null: the knight's
  const char* material;  // null: the knight's
};

struct CharacterLook {
  const char* id;    // for the store
  const char* name;  // on the page
  int price;         // gold
  std::vector<CharacterPart> parts;
};

class Characters {
 public:
  static constexpr const char* kPurseKey = "Purse";
  static constexpr const char* kChosenKey = "Character.Chosen";
  static constexpr const char* kOwnedKeyPrefix = "Character.Owned.";

  static const std::vector<CharacterLook>& All();
  // The index in All() of `id`, or -1.
  static int IndexOf(std::string_view id);

  static int Purse();
  // Adds earned gold (nothing, or nothing negative, from a replay); the purse stops at the int limit.
  static void Earn(int gold);

  static bool Owns(int index);
  // Spends the price and owns it: false (nothing changes) when already owned, unknown, or the
  // purse holds too little.
  static bool Buy(int index);
  // The chosen character: always one that is owned.
  static int Chosen();
  // False when not owned.
  static bool Choose(int index);

  // Dresses a figure whose children are the knight's parts (found by name below `figure`).
  static void Dress(SceneObject& figure, int index);
};

}  // namespace grel
