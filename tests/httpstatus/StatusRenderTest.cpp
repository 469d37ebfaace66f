#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sstream>

#include "httpstatus/PrometheusText.h"
#include "httpstatus/StatusJson.h"
#include "httpstatus/StatusPage.h"

namespace kelvarin {
namespace {

StatusSnapshot TwoPortStation() {
  StatusSnapshot s;
  s.version = "Kelvarin \"0.1\"";
  s.buildDate = "Dec 13 2026";
  s.startMs = 1'000'000;
  s.nowMs = 1'090'500;
  s.residentBytes = 12'345'678;
  s.engine = {"127.0.0.1:8000", "connected", true, false, 1'000'100};
  s.aprsIs = {"rotate.example:14580", "connected", true, true, 1'000'200};
  s.ports = {{1, "Port1", "radio one", "N0CALL-10"}, {2, "Port2", "radio two", "N0CALL-11"}};
  s.counters = {
      {"heard", "frames heard", true, {10, 4}, 14},
      {"digipeated", "digipeated", true, {6, 1}, 7},
      {"digipeated_widen", "digipeated: WIDEn-N", true, {6, 1}, 7},
      {"drop_duplicate", "dropped: duplicate", true, {3, 2}, 5},
      {"i2rf_sent", "Internet to RF: sent on this port", true, {1, 0}, 1},
      {"i2rf_rate_limited", "Internet to RF: rate limited", false, {}, 9},
      {"server_too_long", "APRS-IS line: too long", false, {}, 2},
      {"engine_connects", "engine connections made", false, {}, 1},
      {"engine_unit_refused", "engine link: unit refused", false, {}, 0},
      {"some new counter", "something new", false, {}, 4},
      {"uptime_seconds", "uptime (seconds)", false, {}, 90},
  };
  StatusHeardList port1{"Port1", 1, 3, 10000, {}};
  port1.stations = {{"N0AAA-1", 1'000'000, 1'090'000, 5, true, "", "WIDE1-1", "!4903.50N/07201.75W-"},
                    {"N0BBB", 1'000'000, 1'080'000, 2, false, "N0DIGI", "N0DIGI*,WIDE2-1", ""}};
  s.heard = {port1, {"Port2", 2, 0, 10000, {}}, {"APRS-IS", 0, 7, 10000, {}}};
  s.traffic = {{41, 1'090'000, "Port1", "digi", "widen", "N0AAA-1>APRS,N0CALL-10*:hello \xB0"},
               {42, 1'090'100, "Port1", "drop", "duplicate", "N0AAA-1>APRS:</script><b>"}};
  s.events = {{1'000'000, "start", "station started"}};
  return s;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every counter of the view becomes one sample of a conventional family,
// labelled by 1-based port and by reason or rule; gauges follow.
TEST(PrometheusTextTest, CountersAndGaugesAsSamples) {
  const std::vector<std::string> lines = Lines(PrometheusText(TwoPortStation()));
  const char* expected[] = {
      "kelvarin_frames_heard_total{port=\"1\"} 10",
      "kelvarin_frames_heard_total{port=\"2\"} 4",
      "kelvarin_frames_digipeated_total{port=\"2\"} 1",
      "kelvarin_frames_digipeated_by_rule_total{port=\"1\",rule=\"widen\"} 6",
      "kelvarin_frames_dropped_total{port=\"1\",reason=\"duplicate\"} 3",
      "kelvarin_frames_dropped_total{port=\"2\",reason=\"duplicate\"} 2",
      "kelvarin_internet_to_rf_sent_total{port=\"1\"} 1",
      "kelvarin_internet_to_rf_total{reason=\"rate_limited\"} 9",
      "kelvarin_aprsis_lines_total{reason=\"too_long\"} 2",
      "kelvarin_engine_connects_total 1",
      "kelvarin_engine_link_total{reason=\"unit_refused\"} 0",
      "kelvarin_some_new_counter_total 4",
      "kelvarin_engine_connected 1",
      "kelvarin_aprsis_connected 1",
      "kelvarin_aprsis_verified 1",
      "kelvarin_heard_stations{port=\"1\"} 3",
      "kelvarin_heard_stations{port=\"2\"} 0",
      "kelvarin_aprsis_heard_stations 7",
      "kelvarin_uptime_seconds 90",
      "process_resident_memory_bytes 12345678",
      "kelvarin_build_info{version=\"Kelvarin \\\"0.1\\\"\",build_date=\"Dec 13 2026\"} 1",
      "# TYPE kelvarin_frames_dropped_total counter",
      "# TYPE kelvarin_engine_connected gauge",
  };
  for (const char* line : expected) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
  }
  // uptime_seconds is a gauge, not also a counter.
  for (const std::string& line : lines) EXPECT_EQ(line.find("uptime_seconds_total"), std::string::npos);
}

// The format wants one HELP and TYPE per family, and a family's samples
// together.
TEST(PrometheusTextTest, EachFamilyOnceAndTogether) {
  std::vector<std::string> seen;
  std::string current;
  for (const std::string& line : Lines(PrometheusText(TwoPortStation()))) {
    if (line.starts_with("# TYPE ")) {
      current = line.substr(7, line.find(' ', 7) - 7);
      EXPECT_EQ(std::find(seen.begin(), seen.end(), current), seen.end()) << current;
      seen.push_back(current);
    } else if (!line.starts_with("#")) {
      EXPECT_TRUE(line.starts_with(current + "{") || line.starts_with(current + " ")) << line;
    }
  }
}

TEST(StatusJsonTest, ParsesAndCarriesTheSnapshot) {
  const std::string json = StatusJson(TwoPortStation());
  QJsonParseError error{};
  const QJsonDocument doc =
      QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << json;
  const QJsonObject root = doc.object();
  EXPECT_EQ(root["uptimeSeconds"].toInt(), 90);
  EXPECT_TRUE(root["links"]["aprsIs"]["verified"].toBool());
  EXPECT_EQ(root["links"]["engine"]["address"].toString(), "127.0.0.1:8000");
  EXPECT_EQ(root["ports"][1]["counters"]["drop_duplicate"].toInt(), 2);
  EXPECT_EQ(root["ports"][1]["call"].toString(), "N0CALL-11");
  // Station-wide counters only have a total.
  EXPECT_FALSE(root["ports"][0]["counters"].toObject().contains("engine_connects"));
  EXPECT_EQ(root["totals"]["engine_connects"].toInt(), 1);
  // Heard lists keep their order, most recent first.
  const QJsonArray stations = root["heard"][0]["stations"].toArray();
  ASSERT_EQ(stations.size(), 2);
  EXPECT_EQ(stations[0]["call"].toString(), "N0AAA-1");
  EXPECT_FALSE(stations[1]["direct"].toBool());
  EXPECT_EQ(root["heard"][2]["list"].toString(), "APRS-IS");
  // A stray Latin-1 byte arrives as its character; markup stays text.
  const QJsonArray traffic = root["traffic"].toArray();
  EXPECT_TRUE(traffic[0]["text"].toString().endsWith(QString::fromUtf8("hello \u00B0")));
  EXPECT_EQ(traffic[1]["text"].toString(), "N0AAA-1>APRS:</script><b>");
  EXPECT_EQ(json.find("</script>"), std::string::npos);
  EXPECT_EQ(root["events"][0]["name"].toString(), "start");
}

TEST(StatusJsonTest, TrafficEventIsOneSseMessage) {
  const StatusSnapshot s = TwoPortStation();
  const std::string event = FormatSseEvent("traffic", TrafficJson(s.traffic), 42);
  EXPECT_TRUE(event.starts_with("id: 42\nevent: traffic\ndata: [{\"seq\":41,"));
  EXPECT_TRUE(event.ends_with("}]\n\n"));
  // The text's own line ends cannot break the message.
  StatusTraffic t{1, 0, "APRS-IS", "drop", "bad_line", "a\nb\rc"};
  const std::string one = FormatSseEvent("traffic", TrafficJson({&t, 1}));
  EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 3);
}

TEST(StatusJsonTest, HeardLimitParsing) {
  struct Case {
    const char* given;
    std::optional<std::size_t> expected;
  } cases[] = {{"", 100}, {"0", 0}, {"25", 25}, {"-1", std::nullopt},
               {"5x", std::nullopt}, {"99999999999999999999999", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseHeardLimit(c.given, 100), c.expected) << c.given;
}

// The page stands alone: nothing loaded from elsewhere.
TEST(StatusPageTest, SelfContained) {
  const std::string_view page = StatusPageHtml();
  EXPECT_TRUE(page.starts_with("<!doctype html>"));
  for (const char* outside : {"http://", "https://", "src=", "<link", "@import", "url("}) {
    EXPECT_EQ(page.find(outside), std::string_view::npos) << outside;
  }
  EXPECT_NE(page.find("name=\"viewport\""), std::string_view::npos);
}

}  // namespace
}  // namespace kelvarin
