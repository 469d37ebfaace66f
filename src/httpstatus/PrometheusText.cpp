#include "httpstatus/PrometheusText.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "base/Utf8.h"

namespace kelvarin {

namespace {

// How a counter of the operator's view becomes a metric: a row named
// exactly `row` (or starting with it, when `prefix` is set; the rest of the
// name becomes the value of `label`) goes to `metric`. Exact names are
// looked up before prefixes, so "engine_connects" is not an engine_ reason.
struct MetricRule {
  std::string_view row;
  bool prefix;
  bool perPort;
  std::string_view metric;
  std::string_view label;
  std::string_view help;
};

constexpr MetricRule kRules[] = {
    {"heard", false, true, "kelvarin_frames_heard_total", "", "Frames heard on the port."},
    {"digipeated", false, true, "kelvarin_frames_digipeated_total", "",
     "Frames digipeated from the port."},
    {"digipeated_", true, true, "kelvarin_frames_digipeated_by_rule_total", "rule",
     "Frames digipeated from the port, by the rule that took them."},
    {"drop_", true, true, "kelvarin_frames_dropped_total", "reason",
     "Frames heard on the port and not digipeated, by reason."},
    {"cross_port_out", false, true, "kelvarin_cross_port_copies_out_total", "",
     "Copies of frames heard on the port sent on other ports."},
    {"cross_port_in", false, true, "kelvarin_cross_port_copies_in_total", "",
     "Copies of frames heard on other ports sent on this port."},
    {"rf2i_", true, true, "kelvarin_rf_to_internet_total", "reason",
     "Frames heard on the port, by what the RF to Internet gate did with them."},
    {"i2rf_sent", false, true, "kelvarin_internet_to_rf_sent_total", "",
     "Internet packets sent on the port."},
    {"beacon_", true, true, "kelvarin_beacons_total", "reason", "Text beacons, by outcome."},
    {"position_", true, true, "kelvarin_position_reports_total", "reason",
     "Position reports, by outcome."},
    {"server_", true, false, "kelvarin_aprsis_lines_total", "reason",
     "Lines received from the APRS-IS server, by outcome."},
    {"i2rf_", true, false, "kelvarin_internet_to_rf_total", "reason",
     "Internet packets considered for RF, by outcome."},
    {"engine_connects", false, false, "kelvarin_engine_connects_total", "",
     "Connections made to the packet engine."},
    {"engine_losses", false, false, "kelvarin_engine_losses_total", "",
     "Connections to the packet engine lost."},
    {"engine_", true, false, "kelvarin_engine_link_total", "reason",
     "Packet engine link events, by reason."},
    {"aprs_connects", false, false, "kelvarin_aprsis_connects_total", "",
     "Connections made to the APRS-IS server."},
    {"aprs_losses", false, false, "kelvarin_aprsis_losses_total", "",
     "Connections to the APRS-IS server lost."},
    // Shown below as a gauge of its own.
    {"uptime_seconds", false, false, "", "", ""},
};

const MetricRule* FindRule(const StatusCounter& counter) {
  for (const MetricRule& rule : kRules) {
    if (!rule.prefix && rule.row == counter.name) return &rule;
  }
  for (const MetricRule& rule : kRules) {
    if (rule.prefix && rule.perPort == counter.perPort && counter.name.size() > rule.row.size() &&
        std::string_view(counter.name).starts_with(rule.row)) {
      return &rule;
    }
  }
  return nullptr;
}

void AppendNumber(std::string& out, std::uint64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// Label values are UTF-8 with backslash, quote and line feed escaped.
void AppendLabelValue(std::string& out, std::string_view bytes) {
  const std::string text = IsValidUtf8(bytes) ? std::string(bytes) : DisplayAsUtf8(bytes);
  for (const char c : text) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '"') {
      out += "\\\"";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
}

// Metric names only take [a-zA-Z0-9_:]; a reason name already is snake_case,
// this keeps a surprise from making the whole page unreadable.
std::string MetricSafe(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!ok) c = '_';
  }
  return out;
}

struct Label {
  std::string_view name;
  std::string value;
};

struct Sample {
  std::vector<Label> labels;
  std::uint64_t value = 0;
};

// Samples of one family are written together under one HELP and TYPE line,
// as the format asks.
struct Family {
  std::string name;
  std::string help;
  std::string_view type;
  std::vector<Sample> samples;
};

class Families {
 public:
  Family& Get(const std::string& name, std::string_view help, std::string_view type) {
    for (Family& family : families_) {
      if (family.name == name) return family;
    }
    families_.push_back(Family{name, std::string(help), type, {}});
    return families_.back();
  }

  void Write(std::string& out) const {
    for (const Family& family : families_) {
      out += "# HELP ";
      out += family.name;
      out += ' ';
      for (const char c : family.help) {
        if (c == '\\') {
          out += "\\\\";
        } else if (c == '\n') {
          out += "\\n";
        } else {
          out += c;
        }
      }
      out += "\n# TYPE ";
      out += family.name;
      out += ' ';
      out += family.type;
      out += '\n';
      for (const Sample& sample : family.samples) {
        out += family.name;
        if (!sample.labels.empty()) {
          out += '{';
          for (std::size_t i = 0; i < sample.labels.size(); ++i) {
            if (i) out += ',';
            out += sample.labels[i].name;
            out += "=\"";
            AppendLabelValue(out, sample.labels[i].value);
            out += '"';
          }
          out += '}';
        }
        out += ' ';
        AppendNumber(out, sample.value);
        out += '\n';
      }
    }
  }

 private:
  std::vector<Family> families_;
};

void AddCounter(Families& families, const StatusSnapshot& snapshot, const StatusCounter& counter) {
  const MetricRule* rule = FindRule(counter);
  if (rule && rule->metric.empty()) return;
  std::string name;
  std::string_view labelName;
  std::string labelValue;
  std::string help;
  if (rule) {
    name = std::string(rule->metric);
    help = std::string(rule->help);
    if (rule->prefix) {
      labelName = rule->label;
      labelValue = counter.name.substr(rule->row.size());
    }
  } else {
    // A counter without a rule of its own still shows, under its own name.
    name = "kelvarin_" + MetricSafe(counter.name) + "_total";
    help = counter.label.empty() ? counter.name : counter.label;
  }
  Family& family = families.Get(name, help, "counter");
  const auto add = [&](std::vector<Label> labels, std::uint64_t value) {
    if (!labelName.empty()) labels.push_back(Label{labelName, labelValue});
    family.samples.push_back(Sample{std::move(labels), value});
  };
  if (!counter.perPort) {
    add({}, counter.total);
    return;
  }
  for (std::size_t p = 0; p < counter.ports.size() && p < snapshot.ports.size(); ++p) {
    add({Label{"port", std::to_string(snapshot.ports[p].number)}}, counter.ports[p]);
  }
}

void AddGauge(Families& families, const std::string& name, std::string_view help,
              std::vector<Label> labels, std::uint64_t value) {
  families.Get(name, help, "gauge").samples.push_back(Sample{std::move(labels), value});
}

}  // namespace

std::string PrometheusText(const StatusSnapshot& snapshot) {
  Families families;
  for (const StatusCounter& counter : snapshot.counters) AddCounter(families, snapshot, counter);

  AddGauge(families, "kelvarin_engine_connected", "1 while the packet engine is connected.", {},
           snapshot.engine.connected ? 1 : 0);
  AddGauge(families, "kelvarin_aprsis_connected", "1 while the APRS-IS server is connected.", {},
           snapshot.aprsIs.connected ? 1 : 0);
  AddGauge(families, "kelvarin_aprsis_verified",
           "1 while the APRS-IS server has accepted the passcode.", {},
           snapshot.aprsIs.verified ? 1 : 0);
  for (const StatusHeardList& list : snapshot.heard) {
    if (list.port > 0) {
      AddGauge(families, "kelvarin_heard_stations", "Stations in the port's heard list.",
               {Label{"port", std::to_string(list.port)}}, list.size);
    } else {
      AddGauge(families, "kelvarin_aprsis_heard_stations",
               "Stations in the heard list of APRS-IS.", {}, list.size);
    }
  }
  AddGauge(families, "kelvarin_uptime_seconds", "Seconds since the station started.", {},
           snapshot.nowMs > snapshot.startMs
               ? static_cast<std::uint64_t>((snapshot.nowMs - snapshot.startMs) / 1000)
               : 0);
  AddGauge(families, "process_resident_memory_bytes", "Resident memory size in bytes.", {},
           snapshot.residentBytes);
  AddGauge(families, "process_start_time_seconds",
           "Start time of the process since unix epoch in seconds.", {},
           static_cast<std::uint64_t>(snapshot.startMs / 1000));
  AddGauge(families, "kelvarin_build_info", "The running program's version; always 1.",
           {Label{"version", snapshot.version}, Label{"build_date", snapshot.buildDate}}, 1);
  AddGauge(families, "kelvarin_http_clients", "Clients connected to the status server.", {},
           snapshot.http.clients);

  Families http;
  Family& refused = http.Get("kelvarin_http_refused_total",
                             "Status server connections refused or closed, by reason.", "counter");
  refused.samples.push_back(Sample{{Label{"reason", "busy"}}, snapshot.http.refusedBusy});
  refused.samples.push_back(
      Sample{{Label{"reason", "header_too_large"}}, snapshot.http.refusedHeaderSize});
  refused.samples.push_back(Sample{{Label{"reason", "idle"}}, snapshot.http.closedIdle});
  refused.samples.push_back(
      Sample{{Label{"reason", "slow_reader"}}, snapshot.http.droppedSlowReader});
  http.Get("kelvarin_http_requests_total", "Requests answered by the status server.", "counter")
      .samples.push_back(Sample{{}, snapshot.http.requests});

  std::string out;
  out.reserve(8192);
  families.Write(out);
  http.Write(out);
  return out;
}

}  // namespace kelvarin
