// Every position report and text beacon that the Station and Beacon pages can
// produce is handed to a real APRS decoder (Dire Wolf's decode_aprs), which
// must read back the same position, symbol and PHG code.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "SentUnit.h"
#include "settings/MemorySettingsStore.h"
#include "beacon/BeaconSend.h"
#include "beacon/BeaconSettings.h"
#include "beacon/StationPosition.h"
#include "beacon/StationTypes.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

using test::ReadSentUnit;
using test::RecordingSender;

bool DecoderInstalled() { return std::system("command -v decode_aprs >/dev/null 2>&1") == 0; }

std::string WithoutColours(const std::string& line) {
  std::string plain;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      i += 2;
      while (i < line.size() && !std::isalpha(static_cast<unsigned char>(line[i]))) ++i;
      continue;
    }
    if (line[i] != '\r') plain += line[i];
  }
  return plain;
}

// Decodes every packet in one run; the result holds, per packet, the lines
// that the decoder printed after echoing it.
std::vector<std::vector<std::string>> Decode(const std::vector<std::string>& packets) {
  char path[] = "/tmp/kelvarin-decode-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_NE(fd, -1);
  close(fd);
  {
    std::ofstream file(path, std::ios::binary);
    for (const auto& packet : packets) file << packet << '\n';
  }
  std::vector<std::string> lines;
  const std::string command = std::string("decode_aprs ") + path + " 2>&1";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
      if (c == '\n') {
        lines.push_back(WithoutColours(line));
        line.clear();
      } else {
        line += static_cast<char>(c);
      }
    }
    if (!line.empty()) lines.push_back(WithoutColours(line));
    pclose(pipe);
  }
  std::remove(path);

  std::vector<std::vector<std::string>> decoded(packets.size());
  std::size_t next = 0;
  std::vector<std::string>* current = nullptr;
  for (const auto& line : lines) {
    if (next < packets.size() && line == packets[next]) {
      current = &decoded[next++];
    } else if (current != nullptr && !line.empty()) {
      current->push_back(line);
    }
  }
  EXPECT_EQ(next, packets.size()) << "the decoder did not echo every packet";
  return decoded;
}

// The decoder's names of the station types' symbols, as it prints them (it
// cuts long names, hence the odd second one).
const char* SymbolName(std::size_t row) {
  static const char* const kNames[] = {
      "DIGI (white center)",       "HF Gateway  <= the original p",
      "TcpIp on air network stn",  "Node (black bulls-eye)",
      "OVERLAY DIGI (green star)", "I=Igte IGate R=RX T=1hopTX 2=2hopTX",
      "BOX or points of Interest",
  };
  return kNames[row];
}

struct Place {
  const char* latitudeField;  // as typed on the Station page, "*" for the degree sign
  const char* longitudeField;
  const char* decoded;  // the decoder's reading of the position
};

std::string WithDegreeSign(const char* text) {
  std::string result(text);
  for (char& c : result) {
    if (c == '*') c = kDegreeSign;
  }
  return result;
}

struct PhgCase {
  const char* code;     // PHG`n`, "" when PHG is off
  const char* decoded;  // the decoder's reading, "" when nothing is expected
};

TEST(DecoderIntegration, EveryStationTypeReportDecodesToItsPositionSymbolAndPhg) {
  if (!DecoderInstalled()) {
    GTEST_SKIP() << "decode_aprs (Debian package direwolf) is not installed; "
                    "run scripts/install-deps";
  }
  const Place places[] = {
      {"N 49*03.50'", "W 072*01.75'", "N 49 03.5000, W 072 01.7500"},
      {"S 33*51.57'", "E 151*12.54'", "S 33 51.5700, E 151 12.5400"},
      // (0 N 0 E itself is never sent: no position is set.)
      {"N 05*75.00'", "W 009*90.00'", "N 06 15.0000, W 010 30.0000"},
  };
  const PhgCase phgCases[] = {
      {"", ""},
      {"5130", "25 W height=20 3dBi omni"},
      {"9998", "81 W height=5120 9dBi N"},
      {"1472", "1 W height=160 7dBi E"},
  };
  const char* const overlays[] = {"", "S", "7"};

  struct Expected {
    std::string packet;
    std::string position;
    std::string symbol;
    std::string phg;
  };
  std::vector<Expected> expected;
  for (const auto& place : places) {
    for (std::size_t row = 0; row < kStationTypes.size(); ++row) {
      const StationType& type = kStationTypes[row];
      for (const char* overlay : overlays) {
        for (const auto& phg : phgCases) {
          // Store what the Station page stores on confirmation, then send.
          MemorySettingsStore store;
          const auto texts = ConvertStationPosition(WithDegreeSign(place.latitudeField),
                                                    WithDegreeSign(place.longitudeField));
          store.WriteProfileString(kSettingsSection, "LATITUDE0", texts.latitude);
          store.WriteProfileString(kSettingsSection, "LONGITUDE0", texts.longitude);
          store.WriteProfileString(kSettingsSection, "POSSYMBOL0", overlay);
          store.WriteProfileInt(kSettingsSection, "POSICONTABLE0", type.table);
          store.WriteProfileInt(kSettingsSection, "POSICON0", type.symbol);
          store.WriteProfileString(kSettingsSection, "PHG0", phg.code);
          store.WriteProfileInt(kSettingsSection, "PHGENABLE0", *phg.code != 0);
          store.WriteProfileString(kSettingsSection, "MYCALL0", "N0CALL-10");
          store.WriteProfileString(kSettingsSection, "POSVIA0", "WIDE1-1,WIDE2-1");
          PositionRecord record;
          LoadPositionSettings(record, store, 0);
          RecordingSender sender;
          SendPositionReport(record, store, &sender);
          ASSERT_EQ(sender.units.size(), 1u);

          std::string symbol = std::string("Position, ") + SymbolName(row);
          if (type.table == '\\' && *overlay != 0) symbol += std::string(" w/overlay ") + overlay;
          expected.push_back(
              {ReadSentUnit(sender.units[0]).Monitor(), place.decoded, symbol, phg.decoded});
        }
      }
    }
  }

  std::vector<std::string> packets;
  for (const auto& e : expected) packets.push_back(e.packet);
  const auto decoded = Decode(packets);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].packet);
    const auto& lines = decoded[i];
    ASSERT_GE(lines.size(), 2u);
    // First line: symbol, then ", " and the PHG reading when there is one.
    const std::string wanted =
        expected[i].phg.empty() ? expected[i].symbol : expected[i].symbol + ", " + expected[i].phg;
    EXPECT_EQ(lines[0], wanted);
    EXPECT_EQ(lines[1], expected[i].position);
    for (const auto& line : lines) {
      EXPECT_EQ(line.find("Invalid"), std::string::npos) << line;
      EXPECT_EQ(line.find("ERROR"), std::string::npos) << line;
    }
  }
}

TEST(DecoderIntegration, TextBeaconDecodesAsStatusReport) {
  if (!DecoderInstalled()) {
    GTEST_SKIP() << "decode_aprs (Debian package direwolf) is not installed; "
                    "run scripts/install-deps";
  }
  const char* const texts[] = {"Digi and gateway", "Kelvarin"};
  std::vector<std::string> packets;
  for (const char* text : texts) {
    MemorySettingsStore store;
    store.WriteProfileString(kSettingsSection, "MYCALL0", "N0CALL-10");
    store.WriteProfileString(kSettingsSection, "BTEXT0", text);
    store.WriteProfileString(kSettingsSection, "VIAPATH0", "WIDE2-2");
    BeaconRecord record;
    LoadBeaconSettings(record, store, 0);
    RecordingSender sender;
    SendTextBeacon(record, store, &sender);
    ASSERT_EQ(sender.units.size(), 1u);
    packets.push_back(ReadSentUnit(sender.units[0]).Monitor());
  }
  const auto decoded = Decode(packets);
  for (std::size_t i = 0; i < packets.size(); ++i) {
    SCOPED_TRACE(packets[i]);
    // The decoder names a symbol after the source's SSID; the kind is what counts.
    ASSERT_EQ(decoded[i].size(), 2u);
    EXPECT_EQ(decoded[i][0].rfind("Status Report", 0), 0u) << decoded[i][0];
    EXPECT_EQ(decoded[i][1], texts[i]);
  }
}

}  // namespace
}  // namespace kelvarin
