#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

// What a monitor pane appends for one shown text, and how it keeps its
// length in bounds. The desktop panes and the headless output both use it,
// so a text looks the same in either.

// Texts shorter or longer than this (with the length the caller gives) are
// not shown.
inline constexpr std::size_t kMonitorTextMin = 10;
inline constexpr std::size_t kMonitorTextMax = 3000;

enum class MonitorColourRole { Normal, Header, Own, Transmit };

struct MonitorPiece {
  std::string text;  // always ends with LF
  MonitorColourRole role;
  bool operator==(const MonitorPiece&) const = default;
};

// Steps that come before anything is appended: nothing when `text` (the
// caller's length) is outside the bounds; otherwise the bytes up to the
// first zero byte with CR LF and LF CR made one LF and a lone CR an LF;
// nothing when that leaves no text.
std::optional<std::string> NormaliseMonitorText(std::string_view text);

// The colour of one piece. A piece is a frame header when its 4th and 5th
// characters are "Fm" (port in two characters, ':' and "Fm"): the own colour
// when the own call appears in it (exact case; an empty own call appears
// nowhere), else the header colour, and the transmit colour for anything
// sent (`kind` 'T'). Everything else is normal text.
MonitorColourRole MonitorColourOf(std::string_view piece, char kind, std::string_view ownCall);

// The pieces a pane appends, in order: the header line (the text up to the
// first LF, with the LF), then the rest as one piece when there is any rest,
// each coloured by MonitorColourOf. `normalised` comes from
// NormaliseMonitorText. A long first line is kept whole.
std::vector<MonitorPiece> SplitMonitorText(std::string_view normalised, char kind,
                                           std::string_view ownCall);

// NormaliseMonitorText, then SplitMonitorText: empty when nothing is shown.
std::vector<MonitorPiece> MonitorPiecesOf(std::string_view text, char kind,
                                          std::string_view ownCall);

// How many characters a pane deletes from its start before it appends a
// text of `normalisedLength` characters: all of them when the pane holds
// more lines than its limit, none otherwise. The cut may end inside a line.
std::size_t MonitorTrimCount(std::size_t paneLines, int lineLimit, std::size_t normalisedLength);

}  // namespace kelvarin
