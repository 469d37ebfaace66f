#pragma once

#include <cstdint>
#include <span>

#include "base/RfGate.h"
#include "digi/PortRecord.h"

namespace kelvarin {

class EngineSender;
class MonitorSink;
struct FrameRecord;

// Told about every frame heard on a port that decodes, as it was heard,
// before any rule rewrites it (the station keeps its heard list so).
class DigiObserver {
 public:
  virtual ~DigiObserver() = default;
  virtual void OnHeard(const PortRecord& port, const FrameRecord& frame) = 0;
};

// What the digipeater talks to. `sender` is null while there is no engine
// connection (frames are then shown but not sent); `gate` is null when no
// gate is attached. `ports` are all port records in port order; a
// cross-port copy goes only to a port that is in this list. `observer` may
// be null.
struct DigiContext {
  EngineSender* sender = nullptr;
  MonitorSink& monitor;
  std::span<const PortRecord> ports;
  RfGate* gate = nullptr;
  DigiObserver* observer = nullptr;
};

}  // namespace kelvarin
