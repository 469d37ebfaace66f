#include "httpstatus/StatusJson.h"

#include <charconv>

#include "httpstatus/JsonText.h"

namespace kelvarin {

namespace {

// A tiny writer that keeps the commas right; keys are our own ASCII names.
class JsonOut {
 public:
  explicit JsonOut(std::string& out) : out_(out) {}

  void Open(char bracket) {
    out_ += bracket;
    first_ = true;
  }
  void Close(char bracket) {
    out_ += bracket;
    first_ = false;
  }
  // Starts the next member (with its key) or array element.
  JsonOut& Key(std::string_view key) {
    Comma();
    out_ += '"';
    out_ += key;
    out_ += "\":";
    first_ = true;
    return *this;
  }
  JsonOut& Element() {
    Comma();
    first_ = true;
    return *this;
  }
  void String(std::string_view value) { Value([&] { AppendJsonString(out_, value); }); }
  void Int(std::int64_t value) { Value([&] { AppendJsonNumber(out_, value); }); }
  void Uint(std::uint64_t value) { Value([&] { AppendJsonNumber(out_, value); }); }
  void Bool(bool value) { Value([&] { out_ += value ? "true" : "false"; }); }

 private:
  void Comma() {
    if (!first_) out_ += ',';
  }
  template <typename Write>
  void Value(Write write) {
    write();
    first_ = false;
  }

  std::string& out_;
  bool first_ = true;
};

void WriteLink(JsonOut& json, const StatusLink& link, bool withVerified) {
  json.Open('{');
  json.Key("address").String(link.address);
  json.Key("state").String(link.state);
  json.Key("connected").Bool(link.connected);
  if (withVerified) json.Key("verified").Bool(link.verified);
  json.Key("since").Int(link.sinceMs);
  json.Close('}');
}

void WriteTraffic(JsonOut& json, const StatusTraffic& t) {
  json.Open('{');
  json.Key("seq").Uint(t.seq);
  json.Key("time").Int(t.timeMs);
  json.Key("where").String(t.where);
  json.Key("verdict").String(t.verdict);
  json.Key("reason").String(t.reason);
  json.Key("text").String(t.text);
  json.Close('}');
}

void WriteHeardList(JsonOut& json, const StatusHeardList& list) {
  json.Open('{');
  json.Key("list").String(list.name);
  json.Key("port").Int(list.port);
  json.Key("size").Uint(list.size);
  json.Key("capacity").Uint(list.capacity);
  json.Key("stations").Open('[');
  for (const StatusHeardStation& s : list.stations) {
    json.Element().Open('{');
    json.Key("call").String(s.call);
    json.Key("first").Int(s.firstMs);
    json.Key("last").Int(s.lastMs);
    json.Key("count").Uint(s.count);
    json.Key("direct").Bool(s.direct);
    json.Key("via").String(s.via);
    json.Key("path").String(s.path);
    json.Key("position").String(s.position);
    json.Key("limited").Uint(s.limited);
    json.Key("lastLimited").Int(s.lastLimitedMs);
    json.Close('}');
  }
  json.Close(']');
  json.Close('}');
}

}  // namespace

std::string StatusJson(const StatusSnapshot& snapshot) {
  std::string out;
  out.reserve(4096);
  JsonOut json(out);
  json.Open('{');
  json.Key("version").String(snapshot.version);
  json.Key("buildDate").String(snapshot.buildDate);
  json.Key("now").Int(snapshot.nowMs);
  json.Key("start").Int(snapshot.startMs);
  json.Key("uptimeSeconds")
      .Int(snapshot.nowMs > snapshot.startMs ? (snapshot.nowMs - snapshot.startMs) / 1000 : 0);
  json.Key("residentBytes").Uint(snapshot.residentBytes);

  json.Key("ownCalls").Open('[');
  for (const std::string& call : snapshot.ownCalls) json.Element().String(call);
  json.Close(']');
  json.Key("colors").Open('{');
  json.Key("head").String(snapshot.colours.head);
  json.Key("own").String(snapshot.colours.own);
  json.Key("tx").String(snapshot.colours.transmit);
  json.Close('}');

  json.Key("links").Open('{');
  json.Key("engine");
  WriteLink(json, snapshot.engine, false);
  json.Key("aprsIs");
  WriteLink(json, snapshot.aprsIs, true);
  json.Close('}');

  json.Key("ports").Open('[');
  for (std::size_t p = 0; p < snapshot.ports.size(); ++p) {
    const StatusPort& port = snapshot.ports[p];
    json.Element().Open('{');
    json.Key("port").Int(port.number);
    json.Key("name").String(port.name);
    json.Key("description").String(port.description);
    json.Key("call").String(port.call);
    json.Key("counters").Open('{');
    for (const StatusCounter& c : snapshot.counters) {
      if (c.perPort && p < c.ports.size()) json.Key(c.name).Uint(c.ports[p]);
    }
    json.Close('}');
    json.Close('}');
  }
  json.Close(']');

  // Totals of every counter, the per-port ones summed over the ports.
  json.Key("totals").Open('{');
  for (const StatusCounter& c : snapshot.counters) json.Key(c.name).Uint(c.total);
  json.Close('}');
  json.Key("counterLabels").Open('{');
  for (const StatusCounter& c : snapshot.counters) json.Key(c.name).String(c.label);
  json.Close('}');

  json.Key("heard").Open('[');
  for (const StatusHeardList& list : snapshot.heard) {
    json.Element();
    WriteHeardList(json, list);
  }
  json.Close(']');

  json.Key("traffic").Open('[');
  for (const StatusTraffic& t : snapshot.traffic) {
    json.Element();
    WriteTraffic(json, t);
  }
  json.Close(']');

  json.Key("events").Open('[');
  for (const StatusEvent& e : snapshot.events) {
    json.Element().Open('{');
    json.Key("time").Int(e.timeMs);
    json.Key("name").String(e.name);
    json.Key("text").String(e.text);
    json.Close('}');
  }
  json.Close(']');

  json.Key("http").Open('{');
  json.Key("clients").Uint(snapshot.http.clients);
  json.Key("requests").Uint(snapshot.http.requests);
  json.Close('}');
  json.Close('}');
  return out;
}

std::string TrafficJson(std::span<const StatusTraffic> traffic) {
  std::string out;
  out.reserve(128 * traffic.size() + 2);
  JsonOut json(out);
  json.Open('[');
  for (const StatusTraffic& t : traffic) {
    json.Element();
    WriteTraffic(json, t);
  }
  json.Close(']');
  return out;
}

std::optional<std::size_t> ParseHeardLimit(std::string_view value, std::size_t fallback) {
  if (value.empty()) return fallback;
  std::size_t limit = 0;
  const auto result = std::from_chars(value.data(), value.data() + value.size(), limit);
  if (result.ec != std::errc() || result.ptr != value.data() + value.size()) return std::nullopt;
  return limit;
}

std::string FormatSseEvent(std::string_view event, std::string_view data,
                           std::optional<std::uint64_t> id) {
  std::string out;
  out.reserve(event.size() + data.size() + 40);
  if (id) {
    out += "id: ";
    AppendJsonNumber(out, *id);
    out += '\n';
  }
  out += "event: ";
  out += event;
  out += "\ndata: ";
  out += data;
  out += "\n\n";
  return out;
}

}  // namespace kelvarin
