#include "sim/Tnc2Frame.h"

#include <cctype>
#include <cstdio>

#include "packet/Callsign.h"

namespace kelvarin::sim {
namespace {

constexpr std::uint8_t kLeadingByte = 0x00;
constexpr std::uint8_t kControlUi = 0x03;
constexpr std::uint8_t kPidNoLayer3 = 0xF0;
constexpr std::uint8_t kEndOfAddress = 0x01;
constexpr std::uint8_t kRepeatedBit = 0x80;
constexpr std::size_t kMaxCallName = 6;
constexpr int kMaxSsid = 15;

bool Fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

// "CALL" or "CALL-SSID" with 1-6 letters or digits and SSID 0-15.
bool IsCallText(std::string_view text) {
  const std::size_t dash = text.find('-');
  const std::string_view name = text.substr(0, dash);
  if (name.empty() || name.size() > kMaxCallName) return false;
  for (char c : name) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  }
  if (dash == std::string_view::npos) return true;
  const std::string_view ssid = text.substr(dash + 1);
  if (ssid.empty() || ssid.size() > 2) return false;
  int value = 0;
  for (char c : ssid) {
    if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
    value = value * 10 + (c - '0');
  }
  return value <= kMaxSsid;
}

bool TakeCall(std::string_view text, std::string_view what, std::string& out, std::string* error) {
  if (!IsCallText(text)) {
    return Fail(error, std::string(what) + " '" + std::string(text) + "' is not a callsign");
  }
  out = std::string(text);
  return true;
}

void AppendAddress(std::vector<std::uint8_t>& raw, const std::string& call, bool repeated,
                   bool last) {
  AddressBytes address = EncodeCallsign(call);
  if (repeated) address[kAddressSize - 1] |= kRepeatedBit;
  if (last) address[kAddressSize - 1] |= kEndOfAddress;
  raw.insert(raw.end(), address.begin(), address.end());
}

// "WIDEn-N" with n 1-7 and N 1-7: the hop count N is returned, 0 otherwise.
int WideHopsLeft(std::string_view call) {
  if (call.size() != 7 || call.substr(0, 4) != "WIDE" || call[5] != '-') return 0;
  const char n = call[4];
  const char hops = call[6];
  if (n < '1' || n > '7' || hops < '1' || hops > '7') return 0;
  return hops - '0';
}

}  // namespace

std::optional<Tnc2Frame> ParseTnc2(std::string_view text, std::string* error) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  const std::size_t colon = text.find(':');
  if (colon == std::string_view::npos) {
    Fail(error, "no ':' before the information field");
    return std::nullopt;
  }
  const std::string_view header = text.substr(0, colon);
  const std::size_t gt = header.find('>');
  if (gt == std::string_view::npos) {
    Fail(error, "no '>' after the source callsign");
    return std::nullopt;
  }
  Tnc2Frame frame;
  if (!TakeCall(header.substr(0, gt), "source", frame.source, error)) return std::nullopt;
  std::string_view rest = header.substr(gt + 1);
  const std::size_t comma = rest.find(',');
  if (!TakeCall(rest.substr(0, comma), "destination", frame.destination, error)) {
    return std::nullopt;
  }
  while (comma != std::string_view::npos) {
    rest = rest.substr(rest.find(',') + 1);
    const std::size_t next = rest.find(',');
    std::string_view via = rest.substr(0, next);
    PathElement element;
    if (!via.empty() && via.back() == '*') {
      element.repeated = true;
      via.remove_suffix(1);
    }
    if (!TakeCall(via, "via", element.call, error)) return std::nullopt;
    frame.path.push_back(std::move(element));
    if (frame.path.size() > kMaxVias) {
      Fail(error, "more than 8 vias");
      return std::nullopt;
    }
    if (next == std::string_view::npos) break;
  }
  frame.info = std::string(text.substr(colon + 1));
  if (BuildRawFrame(frame).empty()) {
    Fail(error, "frame longer than 3000 bytes");
    return std::nullopt;
  }
  return frame;
}

std::string FormatTnc2(const Tnc2Frame& frame) {
  std::string text = frame.source + ">" + frame.destination;
  for (const PathElement& via : frame.path) {
    text += "," + via.call;
    if (via.repeated) text += "*";
  }
  return text + ":" + frame.info;
}

std::vector<std::uint8_t> BuildRawFrame(const Tnc2Frame& frame) {
  const std::size_t length = 1 + kAddressSize * (2 + frame.path.size()) + 2 + frame.info.size();
  if (length > static_cast<std::size_t>(kMaxFrameLength)) return {};
  std::vector<std::uint8_t> raw;
  raw.reserve(length);
  raw.push_back(kLeadingByte);
  AppendAddress(raw, frame.destination, false, false);
  AppendAddress(raw, frame.source, false, frame.path.empty());
  for (std::size_t i = 0; i < frame.path.size(); ++i) {
    AppendAddress(raw, frame.path[i].call, frame.path[i].repeated, i + 1 == frame.path.size());
  }
  raw.push_back(kControlUi);
  raw.push_back(kPidNoLayer3);
  raw.insert(raw.end(), frame.info.begin(), frame.info.end());
  return raw;
}

std::optional<Tnc2Frame> FrameFromRaw(std::span<const std::uint8_t> raw) {
  // The record is large (two 3000-byte buffers); one per thread is reused.
  thread_local FrameRecord record;
  InitFrameRecord(record);
  if (!DecodeFrame(record, raw)) {
    FreeFrameRecord(record);
    return std::nullopt;
  }
  Tnc2Frame frame;
  frame.source = record.source;
  frame.destination = record.destination;
  frame.path = record.path;
  frame.info.assign(reinterpret_cast<const char*>(record.info.data()),
                    static_cast<std::size_t>(record.infoLength));
  FreeFrameRecord(record);
  return frame;
}

std::string FormatMonitorHeader(int port, const Tnc2Frame& frame, TimeOfDay3 time) {
  char number[16];
  std::snprintf(number, sizeof number, "%2d", port + 1);
  std::string text = std::string(number) + ":Fm " + frame.source + " To " + frame.destination;
  if (!frame.path.empty()) {
    text += " Via";
    for (const PathElement& via : frame.path) {
      text += " " + via.call;
      if (via.repeated) text += "*";
    }
  }
  char tail[64];
  std::snprintf(tail, sizeof tail, " <UI pid=F0 Len=%zu >[%02d:%02d:%02d]", frame.info.size(),
                time.hour, time.minute, time.second);
  return text + tail;
}

std::string FormatMonitorText(int port, const Tnc2Frame& frame, TimeOfDay3 time) {
  return FormatMonitorHeader(port, frame, time) + "\r" + frame.info + "\r";
}

Tnc2Frame RepeatAsNeighbour(const Tnc2Frame& frame, std::string_view call) {
  Tnc2Frame out = frame;
  for (std::size_t i = 0; i < out.path.size(); ++i) {
    PathElement& via = out.path[i];
    if (via.repeated) continue;
    const int hops = WideHopsLeft(via.call);
    const bool room = out.path.size() < kMaxVias;
    if (hops > 1 && room) {
      via.call[6] = static_cast<char>('0' + hops - 1);
      out.path.insert(out.path.begin() + static_cast<std::ptrdiff_t>(i),
                      PathElement{std::string(call), true});
    } else if (hops == 1 && room) {
      via.call.resize(5);  // "WIDE2-1" used up is shown as "WIDE2*"
      via.repeated = true;
      out.path.insert(out.path.begin() + static_cast<std::ptrdiff_t>(i),
                      PathElement{std::string(call), true});
    } else {
      via.repeated = true;
    }
    return out;
  }
  return out;
}

}  // namespace kelvarin::sim
