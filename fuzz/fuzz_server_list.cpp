// The server list file as a hand editor may leave it: every entry is one
// non-empty, non-comment line within the line limit, writing the entries
// back and reading them again gives the same list, and each entry splits
// into a host and a port.

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "gateway/ServerAddress.h"
#include "gateway/ServerList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvarin;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  const std::vector<std::string> entries = ReadServerList(in);

  std::ostringstream out;
  for (const std::string& entry : entries) {
    FUZZ_CHECK(!entry.empty() && entry.size() <= kMaxServerListLine);
    FUZZ_CHECK(entry.front() != ';');
    FUZZ_CHECK(entry.find_first_of("\r\n") == std::string::npos);
    WriteServerListEntry(out, entry);

    const ServerAddress address = ParseAprsServer(entry);
    FUZZ_CHECK(address.port != 0);
    FUZZ_CHECK(address.host.size() <= entry.size());
  }
  std::istringstream again(out.str());
  FUZZ_CHECK(ReadServerList(again) == entries);
  return 0;
}
