#pragma once

#include <string_view>

namespace kelvarin {

// The way to the APRS-IS server as the RF to Internet gate sees it. The
// runtime's client implements it; tests record the lines.
class ServerSender {
 public:
  virtual ~ServerSender() = default;
  // True from a completed connect until the connection closes or is given up.
  virtual bool connected() const = 0;
  // Fire and forget: a line that cannot be sent is lost; false says so
  // (not connected, refused, or too much already waiting to be written).
  virtual bool SendLine(std::string_view line) = 0;
  // Under the IGate rules: the login call once the server has verified it;
  // empty until then, and for a receive-only login.
  virtual std::string_view verifiedLogin() const { return {}; }
  // Under the IGate rules: the call the current connection logs in with,
  // verified or not; empty when there is no such connection.
  virtual std::string_view loginCall() const { return {}; }
};

}  // namespace kelvarin
