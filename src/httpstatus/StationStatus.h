#pragma once

#include <memory>

#include "base/SettingsStore.h"
#include "httpstatus/HttpStatusSettings.h"
#include "httpstatus/StatusServer.h"

namespace kelvarin {

class Station;

// The status server of a running station, headless or with windows: reads
// HTTPPORT and HTTPBIND, listens when a port is set, and fills each snapshot
// from the station.
class StationStatus {
 public:
  StationStatus(Station& station, const SettingsStore& store);
  ~StationStatus();

  // Listens when HTTPPORT is set; says on standard error where, or why not.
  void Start();
  StatusServer* server() { return server_.get(); }

 private:
  StatusSnapshot Snapshot(std::size_t heardLimit) const;

  Station& station_;
  const SettingsStore& store_;
  HttpStatusSettings settings_;
  std::int64_t startMs_;
  std::unique_ptr<StatusServer> server_;
};

}  // namespace kelvarin
