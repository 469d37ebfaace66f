#include "engine/OutgoingUnits.h"

#include <array>
#include <cstring>

#include "engine/EngineUnit.h"

namespace kelvarin {

namespace {

using UnitBuffer = std::array<std::uint8_t, kMaxUnitSize>;

// A via list of 299 characters holds at most 150 calls, so the count byte of
// the via block never overflows.
constexpr std::size_t kMaxViaCalls = (kMaxViaListLength + 1) / 2;

struct ViaCalls {
  std::array<std::string_view, kMaxViaCalls> calls;
  std::size_t count = 0;
};

bool IsViaSeparator(char c) { return c == ',' || c == ' ' || c == '\t'; }

// Runs of separators count as one and empty pieces are skipped. The list must
// already be within kMaxViaListLength.
ViaCalls SplitViaList(std::string_view viaList) {
  ViaCalls result;
  std::size_t i = 0;
  while (i < viaList.size()) {
    while (i < viaList.size() && IsViaSeparator(viaList[i])) ++i;
    const std::size_t start = i;
    while (i < viaList.size() && !IsViaSeparator(viaList[i])) ++i;
    if (i > start) result.calls[result.count++] = viaList.substr(start, i - start);
  }
  return result;
}

bool CallFits(std::string_view call) { return call.size() <= kMaxUnitCallLength; }

void SendBuilt(EngineSender& sender, UnitBuffer& unit, std::int32_t port, char kind,
               std::string_view callFrom, std::string_view callTo, std::size_t dataLength) {
  const auto header =
      EncodeUnitHeader(port, kind, callFrom, callTo, static_cast<std::uint32_t>(dataLength));
  std::memcpy(unit.data(), header.data(), header.size());
  sender.SendUnit(std::span<const std::uint8_t>(unit.data(), kUnitHeaderSize + dataLength));
}

}  // namespace

SendResult SendUnproto(EngineSender& sender, std::span<const std::uint8_t> info,
                       std::string_view source, std::string_view destination,
                       std::string_view viaList, int port) {
  // A unit sent cut or with a call running into the next field would put a
  // different packet on the air than the one asked for, so it is not sent.
  if (!CallFits(source) || !CallFits(destination)) return SendResult::CallTooLong;
  if (viaList.size() > kMaxViaListLength) return SendResult::ViaListTooLong;
  const ViaCalls via = SplitViaList(viaList);
  for (std::size_t i = 0; i < via.count; ++i) {
    if (!CallFits(via.calls[i])) return SendResult::CallTooLong;
  }
  const std::size_t viaBlock = via.count == 0 ? 0 : 1 + kUnitCallField * via.count;
  if (info.size() > kMaxSendDataLength - viaBlock) return SendResult::InfoTooLong;

  UnitBuffer unit;
  std::uint8_t* data = unit.data() + kUnitHeaderSize;
  if (via.count > 0) {
    std::memset(data, 0, viaBlock);
    data[0] = static_cast<std::uint8_t>(via.count);
    for (std::size_t i = 0; i < via.count; ++i) {
      std::memcpy(data + 1 + kUnitCallField * i, via.calls[i].data(), via.calls[i].size());
    }
  }
  if (!info.empty()) std::memcpy(data + viaBlock, info.data(), info.size());
  const char kind = static_cast<char>(via.count > 0 ? UnitKind::UnprotoVia : UnitKind::Unproto);
  SendBuilt(sender, unit, port, kind, source, destination, viaBlock + info.size());
  return SendResult::Sent;
}

SendResult SendRawFrame(EngineSender& sender, int port, std::span<const std::uint8_t> raw) {
  if (raw.size() > kMaxSendDataLength) return SendResult::InfoTooLong;
  UnitBuffer unit;
  if (!raw.empty()) std::memcpy(unit.data() + kUnitHeaderSize, raw.data(), raw.size());
  SendBuilt(sender, unit, port, static_cast<char>(UnitKind::RawFrame), "", "", raw.size());
  return SendResult::Sent;
}

}  // namespace kelvarin
