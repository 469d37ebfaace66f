// A raw frame heard on RF, gated to APRS-IS under the IGate rules (third-party
// frames unwrapped). A line that goes up is one line: CR LF at its end and
// nowhere else, no longer than the servers take, our q construct and login
// after the path, no path word that keeps a frame off the Internet, and the
// information field as heard (the inner packet's for a third-party frame).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "gateway/IgateLine.h"
#include "packet/FrameRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvarin;
  static auto frame = std::make_unique<FrameRecord>();
  static std::string line;
  if (!DecodeFrame(*frame, std::span<const std::uint8_t>(data, size))) return 0;

  const Rf2iReason reason = FormatIgateLine(*frame, "N0GATE-10", kQConstructBidirectional, line);
  FUZZ_CHECK(static_cast<std::size_t>(reason) < kRf2iReasonCount);
  FUZZ_CHECK(!DescribeRf2iReason(reason).name.empty());
  if (reason != Rf2iReason::Gated) {
    FUZZ_CHECK(line.empty());
    return 0;
  }
  FUZZ_CHECK(line.size() >= 2 && line.ends_with("\r\n"));
  const std::string_view body(line.data(), line.size() - 2);
  FUZZ_CHECK(body.size() <= kMaxIgateLineLength);
  FUZZ_CHECK(body.find_first_of("\r\n") == std::string_view::npos);

  const std::size_t colon = body.find(':');
  FUZZ_CHECK(colon != std::string_view::npos);
  const std::string_view header = body.substr(0, colon);
  const std::string_view info = body.substr(colon + 1);
  FUZZ_CHECK(header.ends_with(",qAR,N0GATE-10"));
  FUZZ_CHECK(header.find('>') != std::string_view::npos && header.find('>') > 0);
  FUZZ_CHECK(!info.empty() && info.front() != '?' && info.front() != '}');

  // The destination and every path element after it, split at commas, are
  // not empty, and no path element is a word the rules stop at.
  std::string_view path = header.substr(header.find('>') + 1);
  bool destination = true;
  while (!path.empty()) {
    const std::size_t comma = path.find(',');
    const std::string_view element = path.substr(0, comma);
    FUZZ_CHECK(!element.empty());
    for (std::string_view word : {"TCPIP", "TCPXX", "NOGATE", "RFONLY"})
      FUZZ_CHECK(destination || !IsPathWord(element, word));
    destination = false;
    if (comma == std::string_view::npos) break;
    path.remove_prefix(comma + 1);
  }

  std::string_view heard(reinterpret_cast<const char*>(frame->info.data()),
                         static_cast<std::size_t>(frame->infoLength));
  heard = heard.substr(0, heard.find_first_of("\r\n"));
  if (heard.front() == '}') {
    // The inner packet, its own header dropped: what follows its first ':'.
    const std::string_view inner = heard.substr(1);
    FUZZ_CHECK(inner.substr(0, inner.find(':')) == header.substr(0, header.size() - 14));
    FUZZ_CHECK(inner.substr(inner.find(':') + 1) == info);
  } else {
    FUZZ_CHECK(header.starts_with(frame->source + ">" + frame->destination));
    FUZZ_CHECK(info == heard);
  }
  return 0;
}
