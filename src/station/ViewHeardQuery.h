#pragma once

#include <cstdint>
#include <string_view>

#include "gateway/IgateToRf.h"
#include "station/OperatorView.h"

namespace kelvarin {

// The gate's questions about who was heard where, answered from the heard
// lists the operator sees: one list per radio port and one for APRS-IS, on
// the station's clock.
class ViewHeardQuery : public HeardQuery {
 public:
  explicit ViewHeardQuery(const OperatorView& view) : view_(view) {}

  bool HeardOnRfWithin(int port, std::string_view call, std::int64_t windowMs) const override;
  bool HeardOnIsSinceRf(std::string_view call) const override;

 private:
  const OperatorView& view_;
};

}  // namespace kelvarin
