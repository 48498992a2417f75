/*
 * Supplies the name tables of Pattern's two enumerations and registers the component with its
 * fields. The same tables serve both directions: Register passes them to the registry, and
 * TypeName and EnemyTypeName search them for display, so a new kind needs just one new row.
 */
#include "patterns/Pattern.h"

#include "platform/data/FieldCodec.h"

namespace grel {
namespace {
template <class E>
std::string NameIn(const std::vector<std::pair<E, std::string>>& table, E value) {
  // A linear search by value, so the order of rows does not affect the result: Type value 5 gives
  // "Enemy", while 9 matches no row.
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return "?";
}
}  // namespace

const std::vector<std::pair<Pattern::Type, std::string>>& Pattern::TypeNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // for callers.
  static const std::vector<std::pair<Type, std::string>> names = {
      {Type::Start, "Start"}, {Type::Connector, "Connector"}, {Type::Easy, "Easy"},
      {Type::Medium, "Medium"}, {Type::Hard, "Hard"}, {Type::Enemy, "Enemy"},
      {Type::End, "End"}, {Type::Introductory, "Introductory"}};
  return names;
}

const std::vector<std::pair<Pattern::EnemyType, std::string>>& Pattern::EnemyTypeNames() {
  static const std::vector<std::pair<EnemyType, std::string>> names = {
      {EnemyType::Easy, "Easy"}, {EnemyType::Easy_Boss, "Easy_Boss"},
      {EnemyType::Medium, "Medium"}, {EnemyType::Medium_Boss, "Medium_Boss"},
      {EnemyType::Hard, "Hard"}, {EnemyType::Hard_Boss, "Hard_Boss"}};
  return names;
}

void Pattern::Register() {
  RegisterEnum<Type>(TypeNames());
  RegisterEnum<EnemyType>(EnemyTypeNames());
  TypeRegistry::Register<Pattern>("Pattern")
      .Field("enemyCount", &Pattern::enemyCount)
      .Field("type", &Pattern::type)
      .Field("enemyType", &Pattern::enemyType)
      .Field("gridZ", &Pattern::gridZ)
      .Field("zOffset", &Pattern::zOffset)
      .Field("topEntrances", &Pattern::topEntrances)
      .Field("bottomEntrances", &Pattern::bottomEntrances);
}

std::string Pattern::TypeName(Type type) { return NameIn(TypeNames(), type); }
std::string Pattern::EnemyTypeName(EnemyType type) { return NameIn(EnemyTypeNames(), type); }

}  // namespace grel
