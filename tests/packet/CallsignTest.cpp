#include <gtest/gtest.h>

#include <string>

#include "packet/Callsign.h"

namespace kelvarin {
namespace {

// Address bytes from six call characters (shifted here) and byte 6 as given.
AddressBytes Address(const char (&call)[7], std::uint8_t last) {
  AddressBytes address{};
  for (int i = 0; i < 6; ++i) address[i] = static_cast<std::uint8_t>(call[i] << 1);
  address[6] = last;
  return address;
}

TEST(Callsign, DecodesCallAndSsid) {
  const struct {
    AddressBytes address;
    std::string expected;
  } cases[] = {
      {Address("APRS  ", 0x60), "APRS"},
      {Address("N0CALL", 0x60 | 7 << 1), "N0CALL-7"},
      {Address("ABCDEF", 0x60 | 15 << 1), "ABCDEF-15"},
      // A blank ends the call: nothing after it is taken.
      {Address("AB CD ", 0x60), "AB"},
      {Address("AB*CD ", 0x60), "AB"},
      // No call characters at all.
      {Address("      ", 0x60 | 3 << 1), "-3"},
      // Case is kept; repeated and end bits do not show in the text.
      {Address("relay ", 0xE1), "relay"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(DecodeCallsign(c.address), c.expected);
  }
}

TEST(Callsign, EncodesCallAndSsid) {
  const struct {
    std::string text;
    AddressBytes expected;
  } cases[] = {
      {"WIDE2-2", Address("WIDE2 ", 0x60 | 2 << 1)},
      {"ABCDEF-15", Address("ABCDEF", 0x60 | 15 << 1)},
      {"APRS", Address("APRS  ", 0x60)},
      {"relay", Address("relay ", 0x60)},
      // A seventh call character has no place; byte 6 stays plain.
      {"ABCDEFG", Address("ABCDEF", 0x60)},
      // Other characters leave their position blank and the walk goes on.
      {"A.B", Address("A B   ", 0x60)},
      {"WIDE-", Address("WIDE  ", 0x60)},
      // SSIDs above 15 cannot be encoded; they must never set the repeated
      // or end-of-address bit.
      {"WIDE-17", Address("WIDE  ", 0x60 | 1 << 1)},
      {"WIDE-255", Address("WIDE  ", 0x60 | 15 << 1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EncodeCallsign(c.text), c.expected);
  }
}

TEST(Callsign, DecodingAnEncodedCallGivesItBack) {
  for (const char* text : {"relay", "N0CALL-7", "WIDE2-1", "A1-9", "ABCDEF-15"}) {
    EXPECT_EQ(DecodeCallsign(EncodeCallsign(text)), text);
  }
}

TEST(Callsign, ValidAx25CallIsOnlyWhatGoesOnTheAirUnchanged) {
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      // Plain calls of one to six characters, with and without an SSID.
      {"N0CALL", true},
      {"W", true},
      {"ABCDEF", true},
      {"N0CALL-0", true},
      {"N0CALL-7", true},
      {"N0CALL-15", true},
      {"123456-9", true},
      // Nothing, or more than six characters before the SSID.
      {"", false},
      {"-1", false},
      {"TOOLONGC", false},
      {"ABCDEFG-1", false},
      // SSID out of range, empty, signed, padded or not a number.
      {"N0CALL-16", false},
      {"N0CALL-99", false},
      {"N0CALL-", false},
      {"N0CALL--1", false},
      {"N0CALL-+1", false},
      {"N0CALL-07", false},
      {"N0CALL-1A", false},
      {"N0CALL-123", false},
      // Characters an address cannot carry as written.
      {"n0call", false},
      {"N0 CALL", false},
      {"N0CALL*", false},
      {"WIDE1-1,", false},
      {"N0CALL-1 ", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsValidAx25Call(c.text), c.valid);
  }
}

}  // namespace
}  // namespace kelvarin
