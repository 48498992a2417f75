#pragma once
// The mark on the root of every pattern template: what kind of chunk of board it is, how many
// rows long, how many enemies it holds, and which entrances it has at its two ends.
//
// Entrance masks: bit i stands for the i-th cell across the board at that end, counted from the
// board's -x edge (the top of the screen in the level and endless modes). The near end (local +z,
// `bottomEntrances`) joins the chunk laid before; the far end (local -z, `topEntrances`) the one
// laid after. Two ends fit when the masks share a bit.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"

namespace grel {

class Pattern : public Behaviour {
 public:
  enum class Type : std::int32_t {
    Start = 0, Connector = 1, Easy = 2, Medium = 3, Hard = 4, Enemy = 5, End = 6, Introductory = 7
  };
  enum class EnemyType : std::int32_t {
    Easy = 0, Easy_Boss = 1, Medium = 2, Medium_Boss = 3, Hard = 4, Hard_Boss = 5
  };

  int enemyCount = 0;                   // enemies the chunk holds; board builders spend it
  Type type = Type::Start;
  EnemyType enemyType = EnemyType::Easy;  // read only when type is Enemy
  int gridZ = 7;                        // rows (cells along z)
  float zOffset = 0;                    // designer value; nothing reads it
  int topEntrances = 0;                 // far end
  int bottomEntrances = 0;              // near end

  // The names of the kinds as files and tools write them, in value order.
  static const std::vector<std::pair<Type, std::string>>& TypeNames();
  static const std::vector<std::pair<EnemyType, std::string>>& EnemyTypeNames();
  // Registers the component and its enumerations with the type registry (RegisterPatternTypes
  // calls it; the reader's fuzz target calls it alone).
  static void Register();
  // "?" for a value outside the enumeration.
  static std::string TypeName(Type type);
  static std::string EnemyTypeName(EnemyType type);
};

}  // namespace grel
