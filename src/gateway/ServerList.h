#pragma once

#include <filesystem>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

// The list of APRS-IS servers offered in the connection dialog, one entry a
// line in a plain text file in the current directory.
inline constexpr std::string_view kServerListFileName = "aprserve.txt";
// A line is cut after this many characters; the rest starts the next line.
inline constexpr std::size_t kMaxServerListLine = 1000;
// Offered when there is no list file: the rotating address of the public
// APRS-IS core servers.
inline constexpr std::string_view kDefaultServerEntry = "rotate.aprs.net:23";

// Entries of a list: LF ends a line, every CR is dropped, empty lines and
// ';' comments are skipped; entries are kept exactly as written.
std::vector<std::string> ReadServerList(std::istream& in);

// Writes one entry as the list file holds it: the text, then CR LF.
void WriteServerListEntry(std::ostream& out, std::string_view entry);

// The entries of the list file, or nothing when it cannot be opened.
std::optional<std::vector<std::string>> LoadServerListFile(
    const std::filesystem::path& path = kServerListFileName);

// What the dialog offers: the file's entries, or the default entry alone
// when there is no readable file.
std::vector<std::string> ServerListEntries(const std::filesystem::path& path = kServerListFileName);

// Appends an entry to the list file, creating it when missing. False when
// the file could not be written; callers go on either way.
bool ServerListAppend(std::string_view entry,
                      const std::filesystem::path& path = kServerListFileName);

}  // namespace kelvarin
