#include <gtest/gtest.h>

#include "gateway/GatewayDoubles.h"
#include "gateway/InternetToRf.h"
#include "settings/MemorySettingsStore.h"
#include "support/Recorders.h"

namespace kelvarin {
namespace {

using test::ExpectedVUnit;
using test::RecordingMonitor;
using test::RecordingSender;

// The gate as the station holds it: one radio port, enabled, called N0DIGI.
class InternetToRf : public ::testing::Test {
 protected:
  void SetUp() override {
    store.WriteProfileInt(kSettingsSection, "I2RF_RP_0", 1);
    store.WriteProfileString(kSettingsSection, "MYCALL0", "N0DIGI");
    settings.filter = {"N0"};
  }
  // The station loads the gate's ports with its settings, and again after
  // every change on the property pages; so does each gated line here.
  const I2rfSettings& Loaded() {
    settings.ports = LoadI2rfPorts(store, portCount);
    return settings;
  }
  I2rfOutcome Gate(std::string_view source, std::string_view info) {
    return GateToRf(I2rfTarget{Loaded(), &engine}, source, "APRS", info);
  }

  MemorySettingsStore store;
  I2rfSettings settings;
  int portCount = 1;
  RecordingSender engine;
};

TEST_F(InternetToRf, WorkedExampleGivesTheThirdPartyUnit) {
  settings.vehicle = 1;
  EXPECT_EQ(Gate("N0CALL-9", "=4903.50N/07201.75W>"), I2rfOutcome::Passed);
  ASSERT_EQ(engine.units.size(), 1u);
  EXPECT_EQ(engine.units[0], ExpectedVUnit(0, "N0DIGI", "APTQVD", {"WIDE2-2"},
                                           "}N0CALL-9>APRS,TCPIP,N0DIGI*:=4903.50N/07201.75W>"));
}

struct ClassCase {
  const char* info;
  I2rfClass cls;
};

// The data type identifier decides, or for '=' and '@' the position's symbol.
const ClassCase kClassCases[] = {
    // decided by the identifier alone, whatever the symbol
    {"!4903.50N/07201.75W_", I2rfClass::Weather},
    {"!4903.50N/07201.75W>", I2rfClass::Weather},
    {"$GPRMC,092345,A,4903.50,N", I2rfClass::Weather},
    {"_10090556c220s004g005t077", I2rfClass::Weather},
    {"'c51!f?>/]\"4W}", I2rfClass::Vehicle},
    {"`c51!f?>/]\"4W}", I2rfClass::Vehicle},
    {")AIDV#2!4903.50N/07201.75WA", I2rfClass::Object},
    {";LEADER   *092345z4903.50N/07201.75W>", I2rfClass::Object},
    {":N0CALL   :hello there", I2rfClass::Msg},
    {">status text only", I2rfClass::Fixed},
    {"/092345z4903.50N/07201.75W>", I2rfClass::Fixed},
    {"T#005,199,000,255,073,123", I2rfClass::Fixed},
    {"}N0CALL>APRS,TCPIP,N0DIGI*:", I2rfClass::Fixed},
    {"\xb0"
     "4903.50N/07201.75W>",
     I2rfClass::Fixed},
    // uncompressed positions: identifier at 9, code at 19
    {"=4903.50N/07201.75W>", I2rfClass::Vehicle},
    {"=4903.50N/07201.75W-", I2rfClass::Fixed},
    {"=4903.50N/07201.75W_", I2rfClass::Weather},
    {"=4903.50N\\07201.75W#", I2rfClass::Digi},
    {"=4903.50N/07201.75WI", I2rfClass::Ip},
    {"=4903.50N\\07201.75WI", I2rfClass::Weather},
    {"=4903.50NS07201.75Wv", I2rfClass::Vehicle},   // an overlay reads the alternate table
    {"=4903.50N/07201.75W\x7f", I2rfClass::Fixed},  // out of range: read as '"'
    {"=4903.50N/07201.75W", I2rfClass::Fixed},      // code just past the end: read as '"'
    {"=4903.50N/07201.75", I2rfClass::PositionTooShort},
    // timestamps: 7 characters go after 'z', 'h' or '/', else 8
    {"@092345z4903.50N/07201.75W>", I2rfClass::Vehicle},
    {"@092345/4903.50N/07201.75W_", I2rfClass::Weather},
    {"@234517h4903.50N\\07201.75W#", I2rfClass::Digi},
    {"@0923451x4903.50N/07201.75W>", I2rfClass::Vehicle},
    {"@092345z4903.50N/07201.75", I2rfClass::PositionTooShort},
    // compressed positions: identifier at 1, code at 10
    {"=/5L!!<*e7>7P[", I2rfClass::Vehicle},
    {"@092345z/5L!!<*e7>7P[", I2rfClass::Vehicle},
    {"=\\5L!!<*e7#7P[", I2rfClass::Digi},
    {"=/5L!!<*e7", I2rfClass::Fixed},  // code just past the end
    {"=/5L!!<*e", I2rfClass::PositionTooShort},
    {"@092345z/5L", I2rfClass::PositionTooShort},
};

void SetOnly(I2rfSettings& settings, I2rfClass cls, int value, int others) {
  for (int* flag : {&settings.fixed, &settings.vehicle, &settings.weather, &settings.digi,
                    &settings.ip, &settings.object, &settings.msg, &settings.dx}) {
    *flag = others;
  }
  switch (cls) {
    case I2rfClass::Fixed:
      settings.fixed = value;
      break;
    case I2rfClass::Vehicle:
      settings.vehicle = value;
      break;
    case I2rfClass::Weather:
      settings.weather = value;
      break;
    case I2rfClass::Digi:
      settings.digi = value;
      break;
    case I2rfClass::Ip:
      settings.ip = value;
      break;
    case I2rfClass::Object:
      settings.object = value;
      break;
    case I2rfClass::Msg:
      settings.msg = value;
      break;
    case I2rfClass::PositionTooShort:
      break;
  }
}

TEST_F(InternetToRf, EachLineIsSentExactlyWhenTheFlagOfItsClassIsSet) {
  for (const ClassCase& c : kClassCases) {
    SCOPED_TRACE(c.info);
    EXPECT_EQ(ClassifyI2rf(c.info), c.cls);

    engine.units.clear();
    SetOnly(settings, c.cls, 0, 1);  // every flag but its own, DX included
    Gate("N0CALL", c.info);
    EXPECT_TRUE(engine.units.empty());

    SetOnly(settings, c.cls, 1, 0);  // its own flag alone
    I2rfOutcome outcome = Gate("N0CALL", c.info);
    if (c.cls == I2rfClass::PositionTooShort) {
      EXPECT_EQ(outcome, I2rfOutcome::PositionTooShort);
      EXPECT_TRUE(engine.units.empty());
    } else {
      EXPECT_EQ(outcome, I2rfOutcome::Passed);
      EXPECT_EQ(engine.units.size(), 1u);
    }
  }
}

TEST_F(InternetToRf, IpSymbolNeedsTheStoredIpFlag) {
  store.WriteProfileInt(kSettingsSection, "I2RF_FILTER", 1);
  store.WriteProfileString(kSettingsSection, "I2RF_FILTER-0", "N0");
  for (const char* key : {"I2RF_FIXED", "I2RF_VEHICLE", "I2RF_WEATHER", "I2RF_DIGI", "I2RF_OBJECT",
                          "I2RF_MSG", "I2RF_DX"}) {
    store.WriteProfileInt(kSettingsSection, key, 1);
  }
  settings = LoadI2rfSettings(store);
  EXPECT_EQ(Gate("N0CALL", "=4903.50N/07201.75WI"), I2rfOutcome::CategoryOff);
  store.WriteProfileInt(kSettingsSection, "I2RF_IP", 1);
  settings = LoadI2rfSettings(store);
  EXPECT_EQ(Gate("N0CALL", "=4903.50N/07201.75WI"), I2rfOutcome::Passed);
}

struct FilterCase {
  std::vector<std::string> filter;
  const char* source;
  I2rfOutcome outcome;
};

TEST_F(InternetToRf, FilterPassesSourcesThatBeginWithAnEntry) {
  const FilterCase cases[] = {
      {{"N0"}, "N0CALL", I2rfOutcome::Passed},
      {{"N0"}, "N0CALL-9", I2rfOutcome::Passed},
      {{"N0"}, "n0call", I2rfOutcome::NotInFilter},  // letter case counts
      {{"N0"}, "SV1ABC", I2rfOutcome::NotInFilter},
      {{"SV", "N0CA"}, "N0CALL", I2rfOutcome::Passed},
      {{"N0CALL-9X"}, "N0CALL-9", I2rfOutcome::NotInFilter},  // longer than the source
      {{"SV", ""}, "ZZ9ZZZ", I2rfOutcome::Passed},            // an empty entry passes everyone
      {{}, "N0CALL", I2rfOutcome::NoFilter},                  // no entries: nothing at all
  };
  SetOnly(settings, I2rfClass::Fixed, 1, 1);
  for (const FilterCase& c : cases) {
    SCOPED_TRACE(c.source);
    settings.filter = c.filter;
    engine.units.clear();
    EXPECT_EQ(Gate(c.source, "=4903.50N/07201.75W-"), c.outcome);
    EXPECT_EQ(engine.units.size(), c.outcome == I2rfOutcome::Passed ? 1u : 0u);
  }
}

TEST_F(InternetToRf, PortsAndCallsAreReadFromTheStoreForEachLine) {
  settings.fixed = 1;
  settings.viaPath = "WIDE1-1,WIDE2-1";
  portCount = 3;
  store.WriteProfileInt(kSettingsSection, "I2RF_RP_0", 0);
  store.WriteProfileInt(kSettingsSection, "I2RF_RP_1", 1);
  store.WriteProfileInt(kSettingsSection, "I2RF_RP_2", 1);
  store.WriteProfileString(kSettingsSection, "MYCALL1", "N0DIGI-1");
  const std::string info = "=4903.50N/07201.75W-";

  // Port 2 still has no call (NOCALL, then one the address cannot hold):
  // it gets nothing, port 1 does.
  for (const char* portTwoCall : {"NOCALL", "N0DIGI-99"}) {
    store.WriteProfileString(kSettingsSection, "MYCALL2", portTwoCall);
    engine.units.clear();
    Gate("N0CALL", info);
    ASSERT_EQ(engine.units.size(), 1u);
    EXPECT_EQ(engine.units[0], ExpectedVUnit(1, "N0DIGI-1", "APTQVD", {"WIDE1-1", "WIDE2-1"},
                                             "}N0CALL>APRS,TCPIP,N0DIGI-1*:" + info));
  }
  store.WriteProfileString(kSettingsSection, "MYCALL2", "N0DIGI-2");
  engine.units.clear();
  Gate("N0CALL", info);
  ASSERT_EQ(engine.units.size(), 2u);
  EXPECT_EQ(engine.units[1], ExpectedVUnit(2, "N0DIGI-2", "APTQVD", {"WIDE1-1", "WIDE2-1"},
                                           "}N0CALL>APRS,TCPIP,N0DIGI-2*:" + info));

  // a change on the property pages counts from the next line on
  store.WriteProfileInt(kSettingsSection, "I2RF_RP_2", 0);
  store.WriteProfileString(kSettingsSection, "MYCALL1", "N0NEW");
  engine.units.clear();
  Gate("N0CALL", info);
  ASSERT_EQ(engine.units.size(), 1u);
  EXPECT_EQ(engine.units[0], ExpectedVUnit(1, "N0NEW", "APTQVD", {"WIDE1-1", "WIDE2-1"},
                                           "}N0CALL>APRS,TCPIP,N0NEW*:" + info));

  // without an engine connection nothing is sent
  EXPECT_EQ(GateToRf(I2rfTarget{Loaded(), nullptr}, "N0CALL", "APRS", info), I2rfOutcome::Passed);
}

TEST(LoadI2rfSettings, ReadsFilterEntriesFlagsAndViaPath) {
  MemorySettingsStore store;
  I2rfSettings defaults = LoadI2rfSettings(store);
  EXPECT_TRUE(defaults.filter.empty());
  EXPECT_EQ(defaults.viaPath, "WIDE2-2");
  EXPECT_EQ(defaults.fixed + defaults.vehicle + defaults.weather + defaults.digi + defaults.ip +
                defaults.object + defaults.msg + defaults.dx,
            0);

  store.WriteProfileInt(kSettingsSection, "I2RF_FILTER", 3);
  store.WriteProfileString(kSettingsSection, "I2RF_FILTER-0", "SV");
  store.WriteProfileString(kSettingsSection, "I2RF_FILTER-2", "N0");  // entry 1 missing: empty
  store.WriteProfileInt(kSettingsSection, "I2RF_WEATHER", 1);
  store.WriteProfileInt(kSettingsSection, "I2RF_MSG", 2);
  store.WriteProfileString(kSettingsSection, "I2RF_VIAPATH", "WIDE1-1,WIDE2-1");
  I2rfSettings loaded = LoadI2rfSettings(store);
  EXPECT_EQ(loaded.filter, (std::vector<std::string>{"SV", "", "N0"}));
  EXPECT_EQ(loaded.weather, 1);
  EXPECT_EQ(loaded.msg, 2);
  EXPECT_EQ(loaded.vehicle, 0);
  EXPECT_EQ(loaded.viaPath, "WIDE1-1,WIDE2-1");

  store.WriteProfileInt(kSettingsSection, "I2RF_FILTER", -4);
  EXPECT_TRUE(LoadI2rfSettings(store).filter.empty());
}

TEST_F(InternetToRf, ServerLineIsGatedThenShownInAllAndGateWay) {
  settings.vehicle = 1;
  ServerLineRecord line;
  test::FixedClock clock;
  ASSERT_EQ(ProcessServerLine("N0CALL-9>APRS,TCPIP*,qAC,T2TEST:=4903.50N/07201.75W>", clock, line),
            ServerLineResult::Usable);
  RecordingMonitor monitor;
  HandleServerLine(line, I2rfTarget{Loaded(), &engine}, monitor);
  EXPECT_EQ(engine.units.size(), 1u);
  ASSERT_EQ(monitor.shown.size(), 2u);
  EXPECT_EQ(monitor.shown[0].monitor, kMonitorAll);
  EXPECT_EQ(monitor.shown[1].monitor, kMonitorGateWay);
  for (const auto& shown : monitor.shown) {
    EXPECT_EQ(shown.pane, MonitorPane::Upper);
    EXPECT_EQ(shown.kind, 'U');
    EXPECT_EQ(shown.text, line.monitorText);
  }
}

}  // namespace
}  // namespace kelvarin
