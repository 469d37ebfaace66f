// The byte stream from the APRS-IS server: split into lines (whole, and
// again in pieces, which must give the same lines), each line parsed, and
// every usable one offered to the Internet to RF gate with settings taken
// from the input, as the station does with it.
//
// Input: a settings block (see FuzzSupport.h: I2RF_FILTER, I2RF_FILTER-i,
// the I2RF_ class flags, I2RF_VIAPATH, I2RF_RP_n, MYCALLn), then the stream.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "gateway/I2rfSettings.h"
#include "gateway/InternetToRf.h"
#include "gateway/ServerLine.h"
#include "support/Recorders.h"

namespace kelvarin::fuzz {
namespace {

constexpr int kPortCount = 3;

std::vector<std::string> SplitLines(std::span<const std::uint8_t> stream, std::size_t piece) {
  ServerLineSplitter splitter;
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < stream.size(); at += piece) {
    splitter.Feed(stream.subspan(at, std::min(piece, stream.size() - at)),
                  [&](std::string_view line) { lines.emplace_back(line); });
  }
  return lines;
}

}  // namespace
}  // namespace kelvarin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvarin;
  using namespace kelvarin::fuzz;
  MemorySettingsStore store;
  const std::span<const std::uint8_t> stream = ReadSettingsBlock({data, size}, store);
  const I2rfSettings settings = LoadI2rfSettings(store, kPortCount);
  FUZZ_CHECK(settings.filter.size() <= static_cast<std::size_t>(kMaxI2rfFilterEntries));

  const std::vector<std::string> lines = SplitLines(stream, stream.size() + 1);
  FUZZ_CHECK(lines == SplitLines(stream, size % 13 + 1));

  CheckingSender engine;
  CheckingMonitor monitor;
  const I2rfTarget target{settings, &engine};
  test::FixedClock clock;
  ServerLineRecord record;
  for (const std::string& line : lines) {
    FUZZ_CHECK(!line.empty() && line.size() <= kMaxServerLineLength);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
    const ServerLineResult result = ProcessServerLine(line, clock, record);
    if (result != ServerLineResult::Usable) continue;
    FUZZ_CHECK(record.source.size() <= kMaxServerSourceLength);
    FUZZ_CHECK(record.info.size() >= kMinServerInfoLength);
    FUZZ_CHECK(!record.destination.empty());
    HandleServerLine(record, target, monitor);
  }
  return 0;
}
