#pragma once
// The daily page's date: its own object's text becomes `prefix` and today's date (UTC), the day
// whose board the page offers.
#include <string>

#include "platform/core/Behaviour.h"

namespace grel {

class DailyDateLabel : public Behaviour {
 public:
  std::string prefix = "Today, ";

  void OnStart() override;
};

}  // namespace grel
