#pragma once

#include <string>

namespace kelvarin {

// The settings file as one consistent piece, read and written with plain
// POSIX calls so that every failure is seen.
struct FileSnapshot {
  enum class Status { Read, Missing, Unreadable };
  Status status = Status::Missing;
  std::string text;   // the whole file, when Read
  std::string error;  // why not, when Unreadable
};

// Reads the whole file at one instant: when it changed while it was read it
// reads it again. With `settle`, a file changed a moment ago (an editor may
// be between two writes of a rewrite in place) is also read again after a
// short wait; writers that take the file's lock need no such wait.
FileSnapshot ReadFileSnapshot(const std::string& path, bool settle = true);

// Replaces the file with `text` atomically: written to a new file beside it,
// flushed to disk, then renamed over it. Any failure (a full disk, a write
// cut short) leaves the old file as it was and returns false with the reason
// in `error`. An existing file keeps its owner and permissions; a new one is
// made readable by its owner only (it holds the APRS-IS passcode).
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error);

}  // namespace kelvarin
