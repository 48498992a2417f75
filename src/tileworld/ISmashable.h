#pragma once

namespace grel {

// Something a smashing character breaks by bumping into it (a pot).
class ISmashable {
 public:
  virtual ~ISmashable() = default;
  virtual void Smash(float delay) = 0;  // breaks after `delay` seconds
};

}  // namespace grel
