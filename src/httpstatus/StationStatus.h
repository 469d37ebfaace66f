#pragma once

#include <memory>

#include "base/OperatorSink.h"
#include "base/SettingsStore.h"
#include "httpstatus/HttpStatusSettings.h"
#include "httpstatus/StatusServer.h"

namespace kelvarin {

class Station;

// The status server of a running station, headless or with windows: reads
// HTTPPORT and HTTPBIND, listens when a port is set, fills each snapshot from
// the operator's view (counters, heard lists, event log) and hands every
// verdict to the server's traffic ring.
class StationStatus : public OperatorSink {
 public:
  StationStatus(Station& station, const SettingsStore& store);
  ~StationStatus() override;

  // Listens when HTTPPORT is set; the event log says where, or why not.
  void Start();
  StatusServer* server() { return server_.get(); }

  void OnVerdict(const Verdict& verdict) override;
  void OnEvent(const StationEvent& event) override;

 private:
  StatusSnapshot Snapshot(std::size_t heardLimit);

  Station& station_;
  const SettingsStore& store_;
  HttpStatusSettings settings_;
  std::unique_ptr<StatusServer> server_;
  bool listening_ = false;
};

}  // namespace kelvarin
