#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvarin {

// Appends `bytes` as a JSON string literal, quotes included. Station texts
// are bytes: valid UTF-8 passes as it is, anything else is read as Latin-1,
// so a frame with a stray 0xB0 still gives valid JSON. Control characters
// and the characters that would end a <script> or an HTML attribute are
// escaped.
void AppendJsonString(std::string& out, std::string_view bytes);
void AppendJsonNumber(std::string& out, std::int64_t value);
void AppendJsonNumber(std::string& out, std::uint64_t value);

}  // namespace kelvarin
