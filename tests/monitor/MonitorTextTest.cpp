#include <gtest/gtest.h>

#include <string>

#include "settings/MemorySettingsStore.h"
#include "monitor/MonitorSettings.h"
#include "monitor/MonitorText.h"

namespace kelvarin {
namespace {

using Role = MonitorColourRole;

// The caller's length counts, a zero byte included: a formatted line is
// passed with its terminating zero.
TEST(NormaliseMonitorText, BoundsZeroByteAndLineEnds) {
  struct Case {
    std::string in;
    std::optional<std::string> out;
  };
  const Case cases[] = {
      // 9 bytes are not shown, 10 are; the bounds apply to the caller's length.
      {"123456789", std::nullopt},
      {"1234567890", "1234567890"},
      {std::string("12345678\0", 9), std::nullopt},
      {std::string("123456789\0", 10), "123456789"},
      {std::string(3000, 'x'), std::string(3000, 'x')},
      {std::string(3001, 'x'), std::nullopt},
      // Nothing before the zero byte: nothing shown; after it: dropped.
      {std::string(10, '\0'), std::nullopt},
      {std::string("Fm ABC\0 and more", 16), "Fm ABC"},
      // CR LF and LF CR are one line end each, a lone CR is one too.
      {"line one\r\nline two\r\n", "line one\nline two\n"},
      {"line one\n\rline two\n\r", "line one\nline two\n"},
      {"one\rtwo\rthree", "one\ntwo\nthree"},
      {"one\r\r\ntwo and more", "one\n\ntwo and more"},
      {"one\n\n\rtwo and more", "one\n\ntwo and more"},
      {"\r\n\r\n\r\n\r\n\r\n", "\n\n\n\n\n"},
      // Bytes from 0x80 up pass unchanged.
      {"temp 21\xB0"
       "C \xFF\x80",
       "temp 21\xB0"
       "C \xFF\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormaliseMonitorText(c.in), c.out) << '"' << c.in << '"';
  }
}

TEST(MonitorPiecesOf, HeaderAndBodyWithTheirColours) {
  const std::string frame = " 1:Fm N0CALL-9 To APRS Via WIDE2-1 <UI pid=F0>\r!4903.50N/07201.75W-";
  const std::string header = " 1:Fm N0CALL-9 To APRS Via WIDE2-1 <UI pid=F0>\n";
  const std::string body = "!4903.50N/07201.75W-\n";
  struct Case {
    const char* what;
    std::string text;
    char kind;
    std::string ownCall;
    std::vector<MonitorPiece> pieces;
  };
  const Case cases[] = {
      {"heard header", frame, 'U', "K1ABC", {{header, Role::Header}, {body, Role::Normal}}},
      {"own call in header", frame, 'U', "N0CALL-9", {{header, Role::Own}, {body, Role::Normal}}},
      {"own call is a substring",
       frame,
       'U',
       "N0CALL",
       {{header, Role::Own}, {body, Role::Normal}}},
      {"own call exact case", frame, 'U', "n0call", {{header, Role::Header}, {body, Role::Normal}}},
      {"empty own call matches nothing",
       frame,
       'U',
       "",
       {{header, Role::Header}, {body, Role::Normal}}},
      {"sent beats own", frame, 'T', "N0CALL-9", {{header, Role::Transmit}, {body, Role::Normal}}},
      {"sent header", frame, 'T', "K1ABC", {{header, Role::Transmit}, {body, Role::Normal}}},
      // The rule looks at each piece's own 4th and 5th characters, so a body
      // that starts like a header is coloured as one, as a whole.
      {"body like a header",
       "Heard list:\n 2:Fm K1ABC To APRS\nsecond body line\n",
       'U',
       "K1ABC",
       {{"Heard list:\n", Role::Normal}, {" 2:Fm K1ABC To APRS\nsecond body line\n", Role::Own}}},
      {"header alone gets its LF",
       "12:Fm K1ABC To APRS",
       'T',
       "N0CALL",
       {{"12:Fm K1ABC To APRS\n", Role::Transmit}}},
      {"header ending in LF has no body",
       "12:Fm K1ABC To APRS\r\n",
       'U',
       "N0CALL",
       {{"12:Fm K1ABC To APRS\n", Role::Header}}},
      {"Fm elsewhere is not a header",
       "Fm 1: K1ABC To APRS",
       'U',
       "K1ABC",
       {{"Fm 1: K1ABC To APRS\n", Role::Normal}}},
      {"empty first line",
       "\nnot a header line",
       'U',
       "K1ABC",
       {{"\n", Role::Normal}, {"not a header line\n", Role::Normal}}},
      {"too short", "1:Fm AB\r", 'U', "AB", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MonitorPiecesOf(c.text, c.kind, c.ownCall), c.pieces) << c.what;
  }
}

TEST(MonitorTrimCount, DeletesAsManyCharactersAsTheNewTextWhenOverTheLimit) {
  EXPECT_EQ(MonitorTrimCount(1001, 1000, 40), 40u);
  EXPECT_EQ(MonitorTrimCount(1000, 1000, 40), 0u);
  EXPECT_EQ(MonitorTrimCount(0, 1000, 40), 0u);
  EXPECT_EQ(MonitorTrimCount(0, -1, 40), 40u);
}

TEST(LoadMonitorSettings, DefaultsAndStoredValues) {
  MemorySettingsStore store;
  const MonitorSettings defaults = LoadMonitorSettings(store);
  EXPECT_EQ(defaults.ownCall, "NOCALL");
  EXPECT_EQ(defaults.lineLimit, 1000);
  EXPECT_EQ(defaults.headColour, 0xFF0000u);
  EXPECT_EQ(defaults.ownColour, 0x808000u);
  EXPECT_EQ(defaults.transmitColour, 0x0000FFu);
  EXPECT_EQ(store.size(), 0u);

  store.WriteProfileString(kSettingsSection, "MYCALL", std::string(400, 'A'));
  store.WriteProfileInt(kSettingsSection, "MONITORBUFFERLINES", 50);
  store.WriteProfileInt(kSettingsSection, "MONITORTXCOLOR", 0x00FF00);
  const MonitorSettings stored = LoadMonitorSettings(store);
  EXPECT_EQ(stored.ownCall, std::string(kMonitorOwnCallLimit, 'A'));
  EXPECT_EQ(stored.lineLimit, 50);
  EXPECT_EQ(stored.transmitColour, 0x00FF00u);
}

}  // namespace
}  // namespace kelvarin
