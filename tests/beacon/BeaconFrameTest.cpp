#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SentUnit.h"
#include "settings/MemorySettingsStore.h"
#include "beacon/BeaconSend.h"
#include "beacon/BeaconSettings.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

using test::ReadSentUnit;
using test::RecordingSender;
using test::SentUnit;

struct Setting {
  const char* key;
  const char* value;
};

// A station that is set up to transmit on ports 0 to 3 (a call and a
// position), with `settings` on top.
MemorySettingsStore StoreWith(std::initializer_list<Setting> settings) {
  MemorySettingsStore store;
  for (const char* port : {"0", "1", "2", "3"}) {
    store.WriteProfileString(kSettingsSection, std::string("MYCALL") + port, "N0CALL-10");
    store.WriteProfileString(kSettingsSection, std::string("LATITUDE") + port, "4903.50N");
    store.WriteProfileString(kSettingsSection, std::string("LONGITUDE") + port, "07201.75W");
  }
  for (const auto& s : settings) store.WriteProfileString(kSettingsSection, s.key, s.value);
  return store;
}

SentUnit OnlyUnit(const RecordingSender& sender) {
  EXPECT_EQ(sender.units.size(), 1u);
  if (sender.units.empty()) return {};
  const SentUnit unit = ReadSentUnit(sender.units.front());
  EXPECT_EQ(unit.dataLength, unit.dataSize);
  return unit;
}

SentUnit SendBeacon(const MemorySettingsStore& store, int port = 0) {
  BeaconRecord record;
  LoadBeaconSettings(record, store, port);
  RecordingSender sender;
  SendTextBeacon(record, store, &sender);
  return OnlyUnit(sender);
}

SentUnit SendPosition(const MemorySettingsStore& store, int port = 0) {
  PositionRecord record;
  LoadPositionSettings(record, store, port);
  RecordingSender sender;
  SendPositionReport(record, store, &sender);
  return OnlyUnit(sender);
}

// --- Text beacons -----------------------------------------------------------

TEST(TextBeacon, StationCallToDefaultTocallViaThePortPath) {
  const auto store = StoreWith(
      {{"MYCALL0", "N0CALL-10"}, {"BTEXT0", "Digi and gateway"}, {"VIAPATH0", "WIDE2-2"}});
  const SentUnit unit = SendBeacon(store);
  EXPECT_EQ(unit.kind, 'V');
  EXPECT_EQ(unit.port, 0);
  EXPECT_EQ(unit.from, "N0CALL-10");
  EXPECT_EQ(unit.to, "APTQV");
  EXPECT_EQ(unit.vias, (std::vector<std::string>{"WIDE2-2"}));
  EXPECT_EQ(unit.info, ">Digi and gateway");
  EXPECT_EQ(unit.dataLength, 1u + 10u + 17u);
}

TEST(TextBeacon, ViaPathAndTextForms) {
  struct Case {
    std::initializer_list<Setting> settings;
    char kind;
    std::vector<std::string> vias;
    std::string info;
  };
  const Case cases[] = {
      // No VIAPATH, "0" or anything starting with 0: no via list.
      {{}, 'M', {}, ">Kelvarin"},
      {{{"VIAPATH0", "0"}}, 'M', {}, ">Kelvarin"},
      {{{"VIAPATH0", "0WIDE2-2"}}, 'M', {}, ">Kelvarin"},
      {{{"VIAPATH0", ""}}, 'M', {}, ">Kelvarin"},
      {{{"VIAPATH0", "WIDE1-1, WIDE2-2"}}, 'V', {"WIDE1-1", "WIDE2-2"}, ">Kelvarin"},
      // An empty text still gives the status indicator alone.
      {{{"BTEXT0", ""}}, 'M', {}, ">"},
  };
  for (const auto& c : cases) {
    const SentUnit unit = SendBeacon(StoreWith(c.settings));
    SCOPED_TRACE(unit.Monitor());
    EXPECT_EQ(unit.kind, c.kind);
    EXPECT_EQ(unit.vias, c.vias);
    EXPECT_EQ(unit.info, c.info);
    EXPECT_EQ(unit.from, "N0CALL-10");
  }
}

TEST(TextBeacon, TocallIsReadAtEachSendAndPortIsTheRecordsOwn) {
  MemorySettingsStore store = StoreWith({});
  BeaconRecord record;
  LoadBeaconSettings(record, store, 3);
  RecordingSender sender;
  SendTextBeacon(record, store, &sender);
  store.WriteProfileString(kSettingsSection, "TOCALL", "APRS");
  SendTextBeacon(record, store, &sender);
  ASSERT_EQ(sender.units.size(), 2u);
  EXPECT_EQ(ReadSentUnit(sender.units[0]).to, "APTQV");
  EXPECT_EQ(ReadSentUnit(sender.units[1]).to, "APRS");
  EXPECT_EQ(ReadSentUnit(sender.units[1]).port, 3);
}

TEST(TextBeacon, NothingSentWithoutEngineConnectionOrWhenCallsDoNotFit) {
  MemorySettingsStore store = StoreWith({});
  BeaconRecord record;
  LoadBeaconSettings(record, store, 0);
  SendTextBeacon(record, store, nullptr);  // must simply do nothing

  store.WriteProfileString(kSettingsSection, "MYCALL0", "TOOLONGCALL-12");
  LoadBeaconSettings(record, store, 0);
  RecordingSender sender;
  SendTextBeacon(record, store, &sender);
  EXPECT_TRUE(sender.units.empty());
}

// --- Position reports -------------------------------------------------------

TEST(PositionReport, WorkedExampleWithAndWithoutPhg) {
  auto store = StoreWith({{"MYCALL0", "N0CALL-10"},
                          {"LATITUDE0", "4903.50N"},
                          {"LONGITUDE0", "07201.75W"},
                          {"POSICON0", "35"},
                          {"POSICONTABLE0", "47"},
                          {"PHG0", "5130"},
                          {"PHGENABLE0", "1"},
                          {"POSVIA0", "WIDE2-2"}});
  SentUnit unit = SendPosition(store);
  EXPECT_EQ(unit.kind, 'V');
  EXPECT_EQ(unit.from, "N0CALL-10");
  EXPECT_EQ(unit.to, "APTQV");
  EXPECT_EQ(unit.vias, (std::vector<std::string>{"WIDE2-2"}));
  EXPECT_EQ(unit.info, "=4903.50N/07201.75W#PHG5130/TQVtracker");

  store.WriteProfileInt(kSettingsSection, "PHGENABLE0", 0);
  EXPECT_EQ(SendPosition(store).info, "=4903.50N/07201.75W#TQVtracker");
}

// --- Calls and positions that cannot be right -------------------------------

TEST(TransmitGuard, NoBeaconOrReportUnderACallThatCannotBeRight) {
  struct Case {
    const char* call;
    BeaconOutcome outcome;
  };
  const Case cases[] = {
      // The placeholder, with any SSID, and no call at all.
      {"NOCALL", BeaconOutcome::InvalidCall},
      {"NOCALL-3", BeaconOutcome::InvalidCall},
      {"", BeaconOutcome::InvalidCall},
      // Calls the address cannot hold: the encoder would bend them.
      {"N0CALL-99", BeaconOutcome::InvalidCall},
      {"N0CALL-16", BeaconOutcome::InvalidCall},
      {"N0CALL-", BeaconOutcome::InvalidCall},
      {"N0CALL-05", BeaconOutcome::InvalidCall},
      {"TOOLONGCALL", BeaconOutcome::InvalidCall},
      {"N0 CAL", BeaconOutcome::InvalidCall},
      {"n0call", BeaconOutcome::InvalidCall},  // lower case is no AX.25 address
      {"-5", BeaconOutcome::InvalidCall},
      // Real calls, SSID 0 to 15 written or not.
      {"N0CALL", BeaconOutcome::Sent},
      {"K1ABC-0", BeaconOutcome::Sent},
      {"N0CALL-15", BeaconOutcome::Sent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const auto store = StoreWith({{"MYCALL0", c.call}});
    BeaconRecord beacon;
    PositionRecord position;
    LoadBeaconSettings(beacon, store, 0);
    LoadPositionSettings(position, store, 0);
    RecordingSender sender;
    EXPECT_EQ(SendTextBeacon(beacon, store, &sender), c.outcome);
    EXPECT_EQ(SendPositionReport(position, store, &sender), c.outcome);
    EXPECT_EQ(sender.units.size(), c.outcome == BeaconOutcome::Sent ? 2u : 0u);
  }
}

TEST(TransmitGuard, NoPositionReportBeforeAPositionIsSet) {
  struct Case {
    const char* latitude;  // nullptr: the key is absent
    const char* longitude;
    BeaconOutcome outcome;
  };
  const Case cases[] = {
      {nullptr, nullptr, BeaconOutcome::NoPosition},
      {"0.0", "0.0", BeaconOutcome::NoPosition},
      {"0000.00N", "00000.00E", BeaconOutcome::NoPosition},
      {"", "", BeaconOutcome::NoPosition},
      // One of them nonzero is a real place (the equator, the prime meridian).
      {"0000.00N", "07201.75W", BeaconOutcome::Sent},
      {"4903.50N", "00000.00E", BeaconOutcome::Sent},
  };
  for (const auto& c : cases) {
    MemorySettingsStore store;
    store.WriteProfileString(kSettingsSection, "MYCALL0", "N0CALL-10");
    if (c.latitude) store.WriteProfileString(kSettingsSection, "LATITUDE0", c.latitude);
    if (c.longitude) store.WriteProfileString(kSettingsSection, "LONGITUDE0", c.longitude);
    SCOPED_TRACE(std::string(c.latitude ? c.latitude : "-") + " " +
                 (c.longitude ? c.longitude : "-"));
    BeaconRecord beacon;
    PositionRecord position;
    LoadBeaconSettings(beacon, store, 0);
    LoadPositionSettings(position, store, 0);
    RecordingSender sender;
    EXPECT_EQ(SendPositionReport(position, store, &sender), c.outcome);
    // The text beacon goes out whatever the position.
    EXPECT_EQ(SendTextBeacon(beacon, store, &sender), BeaconOutcome::Sent);
    EXPECT_EQ(sender.units.size(), c.outcome == BeaconOutcome::Sent ? 2u : 1u);
  }
}

TEST(PositionReport, TableCharacterOverlayAndPhgForms) {
  struct Case {
    std::initializer_list<Setting> settings;
    std::string info;
  };
  const Case cases[] = {
      // The primary table ignores any overlay; table 0 sends "/" as well.
      {{{"POSICONTABLE0", "47"}, {"POSICON0", "35"}, {"POSSYMBOL0", "S"}},
       "=4903.50N/07201.75W#TQVtracker"},
      {{{"POSICONTABLE0", "0"}, {"POSICON0", "35"}, {"POSSYMBOL0", "S"}},
       "=4903.50N/07201.75W#TQVtracker"},
      // The alternate table puts the overlay's first character in its place...
      {{{"POSICONTABLE0", "92"}, {"POSICON0", "35"}, {"POSSYMBOL0", "SXY"}},
       "=4903.50NS07201.75W#TQVtracker"},
      // ...or its own "\" when there is no overlay.
      {{{"POSICONTABLE0", "92"}, {"POSICON0", "105"}}, "=4903.50N\\07201.75WiTQVtracker"},
      // PHG switched on with no or a short PHG code counts missing digits as 0.
      {{{"POSICON0", "35"}, {"PHGENABLE0", "1"}}, "=4903.50N/07201.75W#PHG0000/TQVtracker"},
      {{{"POSICON0", "35"}, {"PHGENABLE0", "1"}, {"PHG0", ""}},
       "=4903.50N/07201.75W#PHG0000/TQVtracker"},
      {{{"POSICON0", "35"}, {"PHGENABLE0", "7"}, {"PHG0", "9x1"}},
       "=4903.50N/07201.75W#PHG9010/TQVtracker"},
      // A PHG code is not sent while PHG is off; an empty comment is allowed.
      {{{"POSICON0", "35"}, {"PHG0", "5130"}, {"POSTEXT0", ""}}, "=4903.50N/07201.75W#"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.info);
    EXPECT_EQ(SendPosition(StoreWith(c.settings)).info, c.info);
  }
}

TEST(PositionReport, ViaPathStartingWithZeroGivesUnitWithoutVias) {
  for (const char* via : {"0", "0,WIDE2-2", ""}) {
    const SentUnit unit = SendPosition(StoreWith({{"POSVIA0", via}}));
    EXPECT_EQ(unit.kind, 'M') << via;
    EXPECT_TRUE(unit.vias.empty());
  }
  const SentUnit unit =
      SendPosition(StoreWith({{"POSVIA2", "RELAY WIDE"}, {"MYCALL2", "K1ABC"}}), 2);
  EXPECT_EQ(unit.vias, (std::vector<std::string>{"RELAY", "WIDE"}));
  EXPECT_EQ(unit.from, "K1ABC");
  EXPECT_EQ(unit.port, 2);
}

// --- Loading ----------------------------------------------------------------

TEST(BeaconSettings, EmptyStoreGivesDefaults) {
  MemorySettingsStore store;
  BeaconRecord beacon;
  PositionRecord position;
  LoadBeaconSettings(beacon, store, 1);
  LoadPositionSettings(position, store, 1);
  EXPECT_EQ(beacon.portIndex, 1);
  EXPECT_EQ(beacon.text, "Kelvarin");
  EXPECT_EQ(beacon.period, 1800);
  EXPECT_EQ(beacon.viaPath, "0");
  EXPECT_EQ(beacon.myCall, "NOCALL");
  EXPECT_EQ(position.portIndex, 1);
  EXPECT_EQ(position.period, 1800);
  EXPECT_EQ(position.symbol, 12);
  EXPECT_EQ(position.symbolTable, 0);
  EXPECT_EQ(position.phg, PhgDigits{});
  EXPECT_FALSE(position.phgEnabled);
  EXPECT_EQ(store.size(), 0u);  // reading writes nothing back
}

TEST(BeaconSettings, OverlongTextsAreCutToTheirFields) {
  const std::string longText(3000, 'A');
  MemorySettingsStore store;
  for (const char* key : {"BTEXT0", "VIAPATH0", "MYCALL0", "LATITUDE0", "LONGITUDE0", "POSTEXT0",
                          "POSVIA0", "POSSYMBOL0"}) {
    store.WriteProfileString(kSettingsSection, key, longText);
  }
  BeaconRecord beacon;
  PositionRecord position;
  LoadBeaconSettings(beacon, store, 0);
  LoadPositionSettings(position, store, 0);
  EXPECT_EQ(beacon.text.size(), kMaxBeaconText);
  EXPECT_EQ(beacon.viaPath.size(), kMaxBeaconViaPath);
  EXPECT_EQ(beacon.myCall.size(), kMaxStationCall);
  EXPECT_EQ(position.myCall.size(), kMaxStationCall);
  EXPECT_EQ(position.latitude.size(), kMaxPositionText);
  EXPECT_EQ(position.longitude.size(), kMaxPositionText);
  EXPECT_EQ(position.comment.size(), kMaxPositionComment);
  EXPECT_EQ(position.viaPath.size(), kMaxPositionViaPath);
  EXPECT_EQ(position.overlay.size(), kMaxOverlayText);
}

}  // namespace
}  // namespace kelvarin
