#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/Clock.h"

namespace kelvarin {

// The most characters one line from the APRS-IS server may hold.
inline constexpr std::size_t kMaxServerLineLength = 500;
// Shorter information fields carry no packet worth showing or gating.
inline constexpr std::size_t kMinServerInfoLength = 10;
// A source longer than a callsign text cannot be gated to RF.
inline constexpr std::size_t kMaxServerSourceLength = 9;

// One usable line from the server, ready for the gate and the monitors.
struct ServerLineRecord {
  std::string monitorText;  // "GT:Fm ... \r<info>\r"
  int portIndex = -1;       // always -1: the line came from no radio port
  std::string source;
  std::string destination;
  std::string path;  // the header after the destination: "TCPIP*,qAC,T2TEST"
  std::string info;
  std::string line;  // the whole line as received
};

// Why a line was used or dropped; each drop has its own name so that a
// counter or a test can tell them apart.
enum class ServerLineResult : std::uint8_t {
  Usable,
  NoInfo,         // no ':' or nothing after it
  InfoTooShort,   // under kMinServerInfoLength characters
  SourceTooLong,  // over kMaxServerSourceLength characters
  NoDestination,  // no '>' or nothing after it before the path
  Comment,        // starts with '#': the server speaking, not a packet
  TooLong,        // over kMaxServerLineLength (the splitter drops these)
  Count
};

// Parses one received line (without its line end) into `record`, which is
// reused so that a steady feed parses without allocating. The monitor text
// carries the current UTC time. A zero byte ends the line.
ServerLineResult ProcessServerLine(std::string_view line, const Clock& clock,
                                   ServerLineRecord& record);

// Turns the byte stream from the server into lines. A line ends at CR or LF;
// empty lines (the gap inside CR LF) are skipped. A line longer than
// kMaxServerLineLength is dropped whole, and only it: what follows its next
// line end is read as usual; `onTooLong` hears of it when it starts.
class ServerLineSplitter {
 public:
  template <typename OnLine>
  void Feed(std::span<const std::uint8_t> bytes, OnLine&& onLine) {
    Feed(bytes, onLine, [] {});
  }

  template <typename OnLine, typename OnTooLong>
  void Feed(std::span<const std::uint8_t> bytes, OnLine&& onLine, OnTooLong&& onTooLong) {
    for (std::uint8_t byte : bytes) {
      if (byte == '\r' || byte == '\n') {
        if (!overlong_ && !line_.empty()) onLine(std::string_view(line_));
        line_.clear();
        overlong_ = false;
      } else if (overlong_) {
        continue;
      } else if (line_.size() >= kMaxServerLineLength) {
        line_.clear();
        overlong_ = true;
        ++droppedLines_;
        onTooLong();
      } else {
        line_ += static_cast<char>(byte);
      }
    }
  }

  void Reset() {
    line_.clear();
    overlong_ = false;
  }
  std::uint64_t droppedLines() const { return droppedLines_; }

 private:
  std::string line_;
  bool overlong_ = false;
  std::uint64_t droppedLines_ = 0;
};

}  // namespace kelvarin
