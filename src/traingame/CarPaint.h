#pragma once
// A car's colour: puts `paint` on the listed body panels when the car is made, so one car
// template serves every rival colour.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

namespace grel {

struct Material;
class MeshDrawer;

class CarPaint : public Behaviour {
 public:
  std::shared_ptr<Material> paint;
  std::vector<Ref<MeshDrawer>> panels;

  void OnCreate() override;
};

}  // namespace grel
