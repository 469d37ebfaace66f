// The masked edit field driven by key strokes: a mask from the input, then
// keys typed, deleted and backspaced at carets the input chooses, and texts
// pasted whole, each applied to the control's text the way a line edit
// does before the model puts it right. Whatever happens, the field keeps its
// fixed characters, holds only allowed characters (or the prompt) in class
// positions, and stays within its length.
//
// Input: the mask up to the first LF, then steps of three bytes:
//   0 c p   type character c at caret p
//   1 _ p   Delete at caret p
//   2 _ p   Backspace at caret p
//   3 n _   paste the next n bytes as the whole text (SetText for n = 0..)

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "toolkit/MaskModel.h"

namespace kelvarin::fuzz {
namespace {

void CheckField(const MaskModel& model) {
  const std::string& text = model.Text();
  const auto& items = model.Items();
  FUZZ_CHECK(text.size() <= kMaxMaskedTextLength);
  for (std::size_t i = 0; i < text.size() && i < items.size(); ++i) {
    const MaskItem& item = items[i];
    if (!item.isClass) {
      FUZZ_CHECK(!item.chars.empty() && text[i] == item.chars[0]);
    } else {
      FUZZ_CHECK(text[i] == kMaskPromptChar || item.chars.find(text[i]) != std::string::npos);
    }
  }
}

void Apply(MaskModel& model, const MaskUpdate& update) {
  FUZZ_CHECK(update.text == model.Text());
  FUZZ_CHECK(update.caret <= update.text.size());
  if (update.refusedAt) (void)model.RefusalText(*update.refusedAt);
  CheckField(model);
}

}  // namespace
}  // namespace kelvarin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kelvarin;
  using namespace kelvarin::fuzz;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = std::min(input.find('\n'), input.size());
  MaskModel model;
  model.SetMask(input.substr(0, lineEnd));
  CheckField(model);
  input.remove_prefix(std::min(lineEnd + 1, input.size()));

  while (input.size() >= 3) {
    const auto op = static_cast<std::uint8_t>(input[0]) % 4;
    const char c = input[1];
    const std::string& now = model.Text();
    const std::size_t at = static_cast<std::uint8_t>(input[2]) % (now.size() + 1);
    input.remove_prefix(3);
    std::string control = now;
    switch (op) {
      case 0:
        model.OnKeyDown(MaskKey::Other);
        control.insert(at, 1, c);
        Apply(model, model.OnTextUpdate(control, at + 1));
        break;
      case 1:
        model.OnKeyDown(MaskKey::Delete);
        if (at < control.size()) control.erase(at, 1);
        Apply(model, model.OnTextUpdate(control, at));
        break;
      case 2: {
        model.OnKeyDown(MaskKey::Backspace);
        const std::size_t caret = at == 0 ? 0 : at - 1;
        if (at > 0) control.erase(caret, 1);
        Apply(model, model.OnTextUpdate(control, caret));
        break;
      }
      case 3: {
        const std::size_t n = std::min<std::size_t>(static_cast<std::uint8_t>(c), input.size());
        const std::size_t caret = model.SetText(input.substr(0, n));
        FUZZ_CHECK(caret <= model.Text().size());
        CheckField(model);
        input.remove_prefix(n);
        break;
      }
    }
  }
  return 0;
}
