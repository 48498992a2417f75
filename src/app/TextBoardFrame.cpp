#include "app/TextBoardFrame.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "tileworld/PatternSettings.h"

namespace grel {

void TextBoardFrame::OnCreate() {
  const float size = PatternSettings::tiledSize;
  for (std::size_t row = 0; row < rows.size(); ++row)
    for (std::size_t col = 0; col < rows[row].size(); ++col) {
      char c = rows[row][col];
      Ref<SceneObject>* tile = nullptr;
      switch (c) {
        case '#': tile = &ground; break;
        case 'S': tile = &start; break;
        case 'X': tile = &goal; break;
        case 'C': tile = &turnBack; break;
        case 'P': tile = &pot; break;
        case 'o': tile = &coin; break;
        case '1': tile = &chaser; break;
        case '2': tile = &ambusher; break;
        case '3': tile = &wanderer; break;
        case 'm': tile = &slime; break;
        case '.': case ' ': continue;
        default:
          Log::Warning(std::string("Unknown board character '") + c + "' in \"" + GetSceneObject().Name() + "\"");
          continue;
      }
      Vec3 at(size * float(row), 0, size * float(col));
      // Pots, coins and enemies stand on a ground tile of their own.
      const bool enemy = c == '1' || c == '2' || c == '3' || c == 'm';
      if ((c == 'P' || c == 'o' || enemy) && ground)
        GetWorld()->Copy(*ground, &GetTransform())->GetTransform().SetLocalPosition(at);
      if (!*tile) continue;
      SceneObject* copy = GetWorld()->Copy(**tile, &GetTransform());
      // An enemy stands at a character's height above its cell, facing -z, the way the board runs.
      copy->GetTransform().SetLocalPosition(enemy ? at + Vec3(0, PatternSettings::playerYOffset, 0) : at);
      if (enemy) copy->GetTransform().SetLocalEuler({0, 180, 0});
      // The modes find the start of a board by this name.
      if (c == 'S') copy->SetName("Start_Symbol");
    }
}

}  // namespace grel
