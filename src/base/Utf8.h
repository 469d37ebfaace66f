#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvarin {

// Texts inside the program are single bytes; these helpers decide at the
// edges whether bytes are UTF-8 or Latin-1.

// Decodes the sequence at `pos` and moves past it; nothing (and `pos`
// unchanged) when it is not well formed: overlong forms, surrogates and
// values beyond U+10FFFF are refused.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);
bool IsValidUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t c);

// The bytes as they stand when they are valid UTF-8, otherwise each byte
// taken as a Latin-1 character and encoded as UTF-8.
std::string DisplayAsUtf8(std::string_view bytes);

}  // namespace kelvarin
