#pragma once

namespace kelvarin {

struct EngineUnit;
struct UnitHeader;

// Takes each unit that the engine stream yields, whole and in order. The
// station implements it; the unit type itself belongs to the engine codec.
class UnitHandler {
 public:
  virtual ~UnitHandler() = default;
  virtual void OnUnit(const EngineUnit& unit) = 0;
  // A unit too large to hand out was dropped whole (the stream stays in
  // step); the header says what it was.
  virtual void OnUnitSkipped(const UnitHeader& /*header*/) {}
  // A header announced a length no engine in step with us can send: nothing
  // more is read from this connection.
  virtual void OnStreamOutOfStep(const UnitHeader& /*header*/) {}
  // The units of one read from the engine come between these two calls, so
  // that a handler can do once per read what would cost too much per unit.
  virtual void OnReadBegin() {}
  virtual void OnReadEnd() {}
};

}  // namespace kelvarin
