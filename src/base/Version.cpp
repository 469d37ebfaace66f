#include "base/Version.h"

namespace kelvarin {

std::string_view VersionText() { return "Kelvarin 0.1"; }

}  // namespace kelvarin
