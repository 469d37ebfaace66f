#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvarin {

// One position of a masked field: a fixed character, or a set of allowed ones.
struct MaskItem {
  bool isClass = false;
  std::string chars;  // the fixed character, or every allowed character written out
};

// The field never holds more than this many characters, whatever the mask.
inline constexpr std::size_t kMaxMaskedTextLength = 1499;
// What a blanked position shows.
inline constexpr char kMaskPromptChar = '_';

// "[NS] [0-9]" -> {N,S}, " ", {0..9}. Inside brackets "a-c" appends every
// character after the last one collected up to 'c'; outside, every character
// is a fixed position. Texts are single bytes (the degree sign is 0xB0).
std::vector<MaskItem> ParseMask(std::string_view mask);

// The last key pressed, as far as the field cares.
enum class MaskKey { Other, Delete, Backspace };

// What the field shows after the control changed its text.
struct MaskUpdate {
  std::string text;
  std::size_t caret = 0;
  // Set when a typed character was refused: the position to complain about.
  std::optional<std::size_t> refusedAt;
};

// The rules of a masked edit field, kept apart from any window: the control
// edits its text in its own (inserting) way, and the model puts the stored
// text back with only the one position changed, so the field behaves as if
// it were in overwrite mode and fixed positions can never be changed.
class MaskModel {
 public:
  // Parses the mask and empties the text.
  void SetMask(std::string_view mask);
  // Walks the text through the mask: fixed positions take their own
  // character, a class position takes the text's character when allowed and
  // otherwise ends the walk. Returns the caret (the end of the text).
  std::size_t SetText(std::string_view text);

  void OnKeyDown(MaskKey key);
  // Called after the control changed its text to `controlText` with its
  // caret at `caret`; returns what the control must show instead.
  MaskUpdate OnTextUpdate(std::string_view controlText, std::size_t caret);

  // "You can Only Type [0123456789] here." for a class position.
  std::string RefusalText(std::size_t position) const;

  const std::string& Text() const { return text_; }
  const std::vector<MaskItem>& Items() const { return items_; }

 private:
  std::size_t FieldLength() const;
  // Writes the blank form of `position` (prompt or fixed character).
  void Blank(std::size_t position);
  // Makes the text at least `length` long, blank forms filling the gap.
  void Extend(std::size_t length);
  std::size_t FirstClassAtOrAfter(std::size_t position) const;

  std::vector<MaskItem> items_;
  std::string text_;
  bool deletePressed_ = false;
  bool backspacePressed_ = false;
};

}  // namespace kelvarin
