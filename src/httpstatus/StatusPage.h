#pragma once

#include <string_view>

namespace kelvarin {

// The status page: one HTML document with its style and script inside, so it
// works with no network beyond the station (built from status_page.html).
std::string_view StatusPageHtml();

}  // namespace kelvarin
