#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/MaskModel.h"

namespace kelvarin {
namespace {

const std::string kLatitudeMask = "[NS] [0-9][0-9]\xB0[0-9][0-9].[0-9][0-9]'";
const std::string kFilled =
    "N 49\xB0"
    "03.50'";

// A key as the edit control handles it before the model sees the result: it
// inserts a typed character at the caret, Backspace removes the character
// before the caret, Delete the one at it.
struct Key {
  MaskKey kind;
  char typed = 0;
};
Key Type(char c) { return {MaskKey::Other, c}; }
constexpr Key kBackspace{MaskKey::Backspace};
constexpr Key kDelete{MaskKey::Delete};

struct Field {
  MaskModel model;
  std::string control;
  std::size_t caret = 0;
  std::optional<std::size_t> refusedAt;

  void Press(Key key) {
    model.OnKeyDown(key.kind);
    if (key.kind == MaskKey::Backspace) {
      if (caret == 0) return;
      control.erase(--caret, 1);
    } else if (key.kind == MaskKey::Delete) {
      if (caret >= control.size()) return;
      control.erase(caret, 1);
    } else {
      control.insert(caret++, 1, key.typed);
    }
    const MaskUpdate update = model.OnTextUpdate(control, caret);
    control = update.text;
    caret = update.caret;
    refusedAt = update.refusedAt;
  }
};

struct KeyCase {
  const char* what;
  std::size_t caret;
  std::vector<Key> keys;
  std::string text;
  std::size_t caretAfter;
  std::optional<std::size_t> refusedAt;
};

TEST(MaskModel, KeysOnAFilledLatitude) {
  const std::vector<KeyCase> cases = {
      {"typing S at 0 replaces N and skips the fixed blank",
       0,
       {Type('S')},
       "S 49\xB0"
       "03.50'",
       2,
       {}},
      {"a refused character leaves text and caret", 3, {Type('x')}, kFilled, 3, 3},
      {"anything typed at the degree sign keeps it and moves on", 4, {Type('7')}, kFilled, 5, {}},
      {"Backspace after the degree sign only steps over it", 5, {kBackspace}, kFilled, 4, {}},
      {"a second Backspace blanks the digit before it",
       5,
       {kBackspace, kBackspace},
       "N 4_\xB0"
       "03.50'",
       3,
       {}},
      {"Delete blanks a digit and goes to the next digit",
       2,
       {kDelete},
       "N _9\xB0"
       "03.50'",
       3,
       {}},
      {"Delete before a fixed point jumps past it",
       6,
       {kDelete},
       "N 49\xB0"
       "0_.50'",
       8,
       {}},
      {"typing before the end marks goes to the end",
       9,
       {Type('1')},
       "N 49\xB0"
       "03.51'",
       11,
       {}},
      {"Backspace at the start changes nothing", 0, {kBackspace}, kFilled, 0, {}},
      {"Delete at the end changes nothing", 11, {kDelete}, kFilled, 11, {}},
      {"typing beyond the field changes nothing", 11, {Type('1')}, kFilled, 11, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    Field field;
    field.model.SetMask(kLatitudeMask);
    field.model.SetText(kFilled);
    field.control = field.model.Text();
    field.caret = c.caret;
    for (const Key& key : c.keys) field.Press(key);
    EXPECT_EQ(field.control, c.text);
    EXPECT_EQ(field.model.Text(), c.text);
    EXPECT_EQ(field.caret, c.caretAfter);
    EXPECT_EQ(field.refusedAt, c.refusedAt);
  }
}

TEST(MaskModel, RefusalNamesTheAllowedCharacters) {
  MaskModel model;
  model.SetMask(kLatitudeMask);
  EXPECT_EQ(model.RefusalText(3), "You can Only Type [0123456789] here.");
  EXPECT_EQ(model.RefusalText(0), "You can Only Type [NS] here.");
}

TEST(MaskModel, SetTextWalksTheMask) {
  struct Case {
    std::string in;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"0.0", ""},  // 0 is no hemisphere: nothing at all
      {"N049\xB0"
       "03.50'",
       "N 49\xB0"
       "03.50'"},        // the stored zero becomes the fixed blank
      {"S 1x9", "S 1"},  // the walk ends at the first refusal
      {"N 49\xB0"
       "03.50'extra",
       "N 49\xB0"
       "03.50'"},  // nothing beyond the mask
  };
  MaskModel model;
  model.SetMask(kLatitudeMask);
  for (const Case& c : cases) {
    EXPECT_EQ(model.SetText(c.in), c.shown.size()) << c.in;
    EXPECT_EQ(model.Text(), c.shown) << c.in;
  }
}

TEST(MaskModel, ParsesClassesRangesAndFixedCharacters) {
  const std::vector<MaskItem> latitude = ParseMask(kLatitudeMask);
  ASSERT_EQ(latitude.size(), 11u);
  EXPECT_EQ(latitude[0].chars, "NS");
  EXPECT_FALSE(latitude[1].isClass);
  EXPECT_EQ(latitude[2].chars, "0123456789");
  EXPECT_EQ(latitude[4].chars, "\xB0");
  EXPECT_EQ(ParseMask("[WE] [0-9][0-9][0-9]\xB0[0-9][0-9].[0-9][0-9]'").size(), 12u);

  const std::vector<MaskItem> abc = ParseMask("[A-C]");
  ASSERT_EQ(abc.size(), 1u);
  EXPECT_TRUE(abc[0].isClass);
  EXPECT_EQ(abc[0].chars, "ABC");
  // A dash with nothing to range from, or nothing to range to, is itself.
  EXPECT_EQ(ParseMask("[-a-]")[0].chars, "-a-");
}

TEST(MaskModel, TypingIntoAnEmptyFieldFillsFromTheStart) {
  Field field;
  field.model.SetMask("[A-C]x[A-C]");
  field.Press(Type('D'));
  EXPECT_EQ(field.control, "");
  EXPECT_EQ(field.refusedAt, 0u);
  field.Press(Type('B'));
  EXPECT_EQ(field.control, "B");
  EXPECT_EQ(field.caret, 1u);  // the fixed x is not there yet to be skipped
  field.Press(Type('q'));
  EXPECT_EQ(field.control, "Bx");
  EXPECT_EQ(field.caret, 2u);
  field.Press(Type('C'));
  EXPECT_EQ(field.control, "BxC");
}

}  // namespace
}  // namespace kelvarin
