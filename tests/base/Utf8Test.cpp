// Whether bytes are UTF-8, with each kind of sequence placed at every offset
// of an ASCII run, so that both the eight-byte stride and the byte-by-byte
// tail meet it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/Utf8.h"

namespace kelvarin {
namespace {

TEST(Utf8, EachSequenceIsJudgedWhereverItStandsInAnAsciiRun) {
  const struct {
    std::string_view bytes;
    bool valid;
  } kCases[] = {
      {"\xC3\xA9", true},           // e acute
      {"\xE2\x82\xAC", true},       // euro sign
      {"\xF0\x9F\x93\xA1", true},   // satellite antenna, four bytes
      {"\xFF", false},              // never a lead byte
      {"\x80", false},              // a continuation with no lead
      {"\xC3", false},              // cut short
      {"\xE2\x82", false},          // cut short
      {"\xC0\xAF", false},          // overlong '/'
      {"\xED\xA0\x80", false},      // a surrogate
      {"\xF4\x90\x80\x80", false},  // beyond U+10FFFF
      {"\xE9t\xE9", false},         // Latin-1
  };
  for (const auto& c : kCases) {
    for (std::size_t before = 0; before <= 17; ++before) {
      for (const std::size_t after : {0u, 1u, 9u}) {
        const std::string text =
            std::string(before, 'a') + std::string(c.bytes) + std::string(after, 'z');
        EXPECT_EQ(IsValidUtf8(text), c.valid)
            << "sequence " << testing::PrintToString(std::string(c.bytes)) << " after " << before
            << " and before " << after << " ASCII bytes";
      }
    }
  }
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8(std::string(40, 'x')));
}

// Latin-1 bytes shown as the characters they stand for; UTF-8 as it is.
TEST(Utf8, DisplayKeepsUtf8AndTurnsLatin1IntoIt) {
  EXPECT_EQ(DisplayAsUtf8("N0ABC>APRS:caf\xC3\xA9 open"), "N0ABC>APRS:caf\xC3\xA9 open");
  EXPECT_EQ(DisplayAsUtf8("N0ABC>APRS:caf\xE9 open"), "N0ABC>APRS:caf\xC3\xA9 open");
}

}  // namespace
}  // namespace kelvarin
