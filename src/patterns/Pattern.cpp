#include "patterns/Pattern.h"

namespace grel {
namespace {
template <class E>
std::string NameIn(const std::vector<std::pair<E, std::string>>& table, E value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return "?";
}
}  // namespace

const std::vector<std::pair<Pattern::Type, std::string>>& Pattern::TypeNames() {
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

std::string Pattern::TypeName(Type type) { return NameIn(TypeNames(), type); }
std::string Pattern::EnemyTypeName(EnemyType type) { return NameIn(EnemyTypeNames(), type); }

}  // namespace grel
