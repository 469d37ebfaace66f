#pragma once

namespace kelvarin {

struct EngineUnit;

// Takes each unit that the engine stream yields, whole and in order. The
// station implements it; the unit type itself belongs to the engine codec.
class UnitHandler {
 public:
  virtual ~UnitHandler() = default;
  virtual void OnUnit(const EngineUnit& unit) = 0;
};

}  // namespace kelvarin
