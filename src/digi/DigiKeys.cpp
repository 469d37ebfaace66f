#include "digi/DigiKeys.h"

namespace kelvarin {

std::string PortKey(std::string_view name, int port) {
  std::string key(name);
  key += std::to_string(port);
  return key;
}

std::string AliasKey(int port, int i) {
  return "ALIAS" + std::to_string(port) + "-" + std::to_string(i);
}

std::string CrossCallKey(int i, int port) {
  return "XPATHS_CALL" + std::to_string(i) + "-" + std::to_string(port);
}

std::string CrossPortsKey(int i, int port) {
  return "XPATHS_RP" + std::to_string(i) + "-" + std::to_string(port);
}

}  // namespace kelvarin
