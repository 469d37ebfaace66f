#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

// How one value is written in the settings file. The file is UTF-8 text in
// the form QSettings uses for INI files, so the file stays readable by hand
// and by QSettings itself; the one difference is that a value holding commas
// is a single text here, never a list, so a hand-written
// `VIAPATH0=WIDE1-1,WIDE2-2` or `POSTEXT0=Digi, gateway` reads back exactly.

// A value as it stands after `=` (blanks at both ends already removed):
// enclosing double quotes dropped, backslash escapes (\n, \t, \", \\, \xHH,
// \0oo, ...) resolved, other bytes decoded as UTF-8, or as Latin-1 when the
// value is not valid UTF-8 (a file edited in a single-byte editor).
std::u32string UnescapeIniValue(std::string_view raw);

// The file form of `text`: control characters, quote and backslash escaped,
// other characters as UTF-8 (or, with `asciiOnly`, everything from 0x7F up
// as \xHH, the form QSettings gives the bytes of a @ByteArray), and the whole
// value quoted when it holds ';', ',' or '=' or begins or ends with a blank.
std::string EscapeIniValue(std::u32string_view text, bool asciiOnly);

// A text of the program (single-byte, Latin-1) to its file form and back. A
// text beginning with '@' is written with the '@' doubled, as QSettings does,
// so it cannot be taken for a typed value such as @ByteArray(...).
// Characters beyond Latin-1 in a hand-written file read as '?'.
std::string IniValueFromText(std::string_view latin1);
std::string IniValueToText(std::string_view raw);

// Bytes in QSettings' own form, @ByteArray(...), and back. A value that is not
// in that form holds no bytes.
std::string IniValueFromBytes(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> IniValueToBytes(std::string_view raw);

// Key and section names as QSettings writes them: letters, digits, '_', '-'
// and '.' as they are, '/' as '\', everything else as %XX (or %UXXXX).
std::string EscapeIniKey(std::u32string_view key);
std::u32string UnescapeIniKey(std::string_view raw);

// Helpers at the edge between single-byte texts and code points.
std::u32string Latin1ToCodePoints(std::string_view latin1);
std::string CodePointsToLatin1(std::u32string_view text);

}  // namespace kelvarin
