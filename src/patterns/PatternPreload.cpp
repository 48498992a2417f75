#include "patterns/PatternPreload.h"

#include <chrono>

#include "platform/data/TemplateStore.h"

namespace grel {

void PatternPreload::OnCreate() {
  paths_ = TemplateStore::ListAll(patternLocation);
  next_ = 0;
}

void PatternPreload::OnFrame() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  while (!Done()) {
    TemplateStore::Load(paths_[next_++]);  // kept by the store; a refused file is logged there
    if (std::chrono::duration<float>(Clock::now() - start).count() >= frameBudget) break;
  }
}

}  // namespace grel
