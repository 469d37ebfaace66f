#include "httpstatus/RequestHeadGuard.h"

namespace kelvarin {

RequestHeadGuard::State RequestHeadGuard::Feed(std::string_view bytes) {
  if (tooLarge_) return State::TooLarge;
  State state = inHead() ? State::Head : State::Complete;
  for (const char c : bytes) {
    if (++headBytes_ > kMaxHeadBytes) {
      tooLarge_ = true;
      return State::TooLarge;
    }
    if (c == '\n') {
      // "\r\n\r\n" or "\n\n" (with or without the CRs) ends a head.
      crlf_ = crlf_ >= 1 ? 2 : 1;
    } else if (c != '\r') {
      crlf_ = 0;
    }
    if (crlf_ == 2) {
      headBytes_ = 0;
      crlf_ = 0;
      state = State::Complete;
      continue;
    }
    state = State::Head;
  }
  return state;
}

}  // namespace kelvarin
