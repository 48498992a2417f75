#pragma once
// The lamps over the start line: they light red one by one during the wait before the start
// and all turn green when the cars may go.
#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"

namespace grel {

struct Material;
class MeshDrawer;

class StartLights : public Behaviour {
 public:
  std::vector<Ref<MeshDrawer>> lamps;  // in lighting order
  std::shared_ptr<Material> offMaterial;
  std::shared_ptr<Material> waitMaterial;
  std::shared_ptr<Material> goMaterial;

  void OnStart() override;
  void OnFrame() override;

 private:
  double start_ = 0;
};

}  // namespace grel
