#include "toolkit/MaskModel.h"

#include <algorithm>

namespace kelvarin {

std::vector<MaskItem> ParseMask(std::string_view mask) {
  std::vector<MaskItem> items;
  std::size_t i = 0;
  while (i < mask.size()) {
    if (mask[i] != '[') {
      items.push_back({false, std::string(1, mask[i])});
      ++i;
      continue;
    }
    MaskItem item{true, {}};
    ++i;
    while (i < mask.size() && mask[i] != ']') {
      // A range continues from the last character collected; a '-' with
      // nothing before it or nothing after it is taken as itself.
      if (mask[i] == '-' && !item.chars.empty() && i + 1 < mask.size() && mask[i + 1] != ']') {
        const auto last = static_cast<unsigned char>(item.chars.back());
        const auto end = static_cast<unsigned char>(mask[i + 1]);
        for (unsigned c = last + 1u; c <= end; ++c) item.chars.push_back(static_cast<char>(c));
        i += 2;
        continue;
      }
      item.chars.push_back(mask[i]);
      ++i;
    }
    if (i < mask.size()) ++i;  // the ']'
    items.push_back(std::move(item));
  }
  return items;
}

void MaskModel::SetMask(std::string_view mask) {
  items_ = ParseMask(mask);
  text_.clear();
}

std::size_t MaskModel::FieldLength() const { return std::min(items_.size(), kMaxMaskedTextLength); }

std::size_t MaskModel::SetText(std::string_view text) {
  text_.clear();
  const std::size_t length = std::min(text.size(), FieldLength());
  for (std::size_t i = 0; i < length; ++i) {
    const MaskItem& item = items_[i];
    if (!item.isClass) {
      text_.push_back(item.chars[0]);
    } else if (item.chars.find(text[i]) != std::string::npos) {
      text_.push_back(text[i]);
    } else {
      break;
    }
  }
  return text_.size();
}

void MaskModel::OnKeyDown(MaskKey key) {
  deletePressed_ = key == MaskKey::Delete;
  backspacePressed_ = key == MaskKey::Backspace;
}

void MaskModel::Blank(std::size_t position) {
  if (position >= text_.size() || position >= items_.size()) return;
  const MaskItem& item = items_[position];
  text_[position] = item.isClass ? kMaskPromptChar : item.chars[0];
}

void MaskModel::Extend(std::size_t length) {
  while (text_.size() < length && text_.size() < FieldLength()) {
    const MaskItem& item = items_[text_.size()];
    text_.push_back(item.isClass ? kMaskPromptChar : item.chars[0]);
  }
}

std::size_t MaskModel::FirstClassAtOrAfter(std::size_t position) const {
  for (std::size_t i = position; i < FieldLength(); ++i) {
    if (items_[i].isClass) return i;
  }
  return FieldLength();
}

MaskUpdate MaskModel::OnTextUpdate(std::string_view controlText, std::size_t caret) {
  MaskUpdate update;
  update.caret = caret;
  if (controlText == text_) {
    update.text = text_;
    return update;
  }

  if (backspacePressed_) {
    // The control removed the character before the caret: that position.
    Blank(caret);
    std::size_t newCaret = 0;
    for (std::size_t j = std::min(caret, FieldLength()); j > 0; --j) {
      if (items_[j - 1].isClass) {
        newCaret = j;
        break;
      }
    }
    update.caret = newCaret;
  } else if (deletePressed_) {
    // The control removed the character at the caret.
    Blank(caret);
    update.caret = FirstClassAtOrAfter(caret + 1);
  } else if (caret == 0) {
    // Nothing was typed before the caret (a cut, say): undo the change.
  } else {
    const std::size_t at = caret - 1;
    if (at >= FieldLength()) {
      update.caret = at;
    } else {
      const MaskItem& item = items_[at];
      const char typed = at < controlText.size() ? controlText[at] : '\0';
      if (item.isClass && item.chars.find(typed) == std::string::npos) {
        update.refusedAt = at;
        update.caret = at;
      } else {
        Extend(at);
        if (text_.size() <= at) text_.push_back(' ');
        text_[at] = item.isClass ? typed : item.chars[0];
        update.caret = FirstClassAtOrAfter(caret);
      }
    }
  }
  update.text = text_;
  update.caret = std::min(update.caret, text_.size());
  return update;
}

std::string MaskModel::RefusalText(std::size_t position) const {
  const std::string allowed = position < items_.size() ? items_[position].chars : std::string();
  return "You can Only Type [" + allowed + "] here.";
}

}  // namespace kelvarin
