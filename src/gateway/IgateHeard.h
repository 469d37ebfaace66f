#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gateway/IgateToRf.h"

namespace kelvarin {

// Who the gate has heard, and when: on which radio port, and from APRS-IS.
// Times are the station's milliseconds; `nowMs` is read at each question.
class IgateHeardTable : public HeardQuery {
 public:
  // Stations kept; when full, those not heard for the longest are dropped.
  static constexpr std::size_t kMaxStations = 20000;

  explicit IgateHeardTable(const std::int64_t& nowMs) : nowMs_(nowMs) {}

  void NoteRf(int port, std::string_view call);
  void NoteIs(std::string_view call);

  bool HeardOnRfWithin(int port, std::string_view call, std::int64_t windowMs) const override;
  bool HeardOnIsSinceRf(std::string_view call) const override;

 private:
  struct Entry {
    std::vector<std::int64_t> rfMs;  // per port; 0 never
    std::int64_t lastRfMs = 0;
    std::int64_t isMs = 0;
    std::int64_t lastMs = 0;
  };
  Entry& Touch(std::string_view call);

  const std::int64_t& nowMs_;
  std::unordered_map<std::string, Entry> entries_;
};

}  // namespace kelvarin
