#pragma once

namespace grel {

// Ground that carries a character on by itself (sliding ground).
class IDriveableTile {
 public:
  virtual ~IDriveableTile() = default;
  virtual int GetHorizontal() = 0;    // -1, 0 or 1
  virtual int GetVertical() = 0;      // -1, 0 or 1
  virtual float GetMoveSpeed() = 0;   // seconds for one cell step
};

}  // namespace grel
