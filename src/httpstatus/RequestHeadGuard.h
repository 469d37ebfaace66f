#pragma once

#include <cstddef>
#include <string_view>

namespace kelvarin {

// Watches the bytes a client sends, before the HTTP parser takes them, and
// says when a request head grows past the limit. The parser does not stop a
// head until it is far larger than anything a browser sends, and a client
// that trickles one forever would hold its buffer; this keeps both small.
// Requests to the status server carry no body, so everything after one blank
// line starts the next head.
class RequestHeadGuard {
 public:
  static constexpr std::size_t kMaxHeadBytes = std::size_t{8} * 1024;

  enum class State { Head, Complete, TooLarge };

  // Feeds the next bytes; says where the stream stands after them.
  State Feed(std::string_view bytes);
  // A request head has started and not yet ended.
  bool inHead() const { return headBytes_ > 0; }
  std::size_t headBytes() const { return headBytes_; }

 private:
  std::size_t headBytes_ = 0;
  // How much of "\r\n\r\n" (or a bare "\n\n") the last bytes matched.
  int crlf_ = 0;
  bool tooLarge_ = false;
};

}  // namespace kelvarin
