#include "sim/SimOptions.h"

#include <QCommandLineParser>
#include <cstdio>

#include "base/Version.h"
#include "sim/Tnc2Frame.h"

namespace kelvarin::sim {
namespace {

constexpr int kMaxSimPorts = 100;  // what a station's port list holds

void Complain(const QString& text) { std::fprintf(stderr, "kelvarin-sim: %s\n", qPrintable(text)); }

bool ReadInt(const QCommandLineParser& parser, const QString& name, int low, int high, int& out) {
  if (!parser.isSet(name)) return true;
  bool ok = false;
  const int value = parser.value(name).toInt(&ok);
  if (!ok || value < low || value > high) {
    Complain(
        QStringLiteral("--%1 wants a whole number from %2 to %3").arg(name).arg(low).arg(high));
    return false;
  }
  out = value;
  return true;
}

bool ReadDouble(const QCommandLineParser& parser, const QString& name, double low, double& out) {
  if (!parser.isSet(name)) return true;
  bool ok = false;
  const double value = parser.value(name).toDouble(&ok);
  if (!ok || value < low) {
    Complain(QStringLiteral("--%1 wants a number of at least %2").arg(name).arg(low));
    return false;
  }
  out = value;
  return true;
}

}  // namespace

std::optional<SimOptions> ParseSimOptions(const QStringList& arguments, int& exitCode) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      "Packet engine simulator: serves the engine API with virtual radio ports, plays\n"
      "scripted stations, reports every frame a client transmits, and can blast frames\n"
      "at a station to measure its digipeating rate and latency. Optionally a small\n"
      "APRS-IS server as well. See tools/sim/README.md for the script format.");
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addOptions({
      {"listen", "Address to listen on, IPv4 (default 127.0.0.1).", "address", "127.0.0.1"},
      {"port", "Engine API port (default 8000); 0 picks a free one.", "n", "8000"},
      {"ports", "Number of virtual radio ports (default 2).", "n", "2"},
      {"port-desc", "Description of the next port (repeat for each port).", "text"},
      {"script", "Script of stations to play once a client asks for raw frames.", "file"},
      {"echo-delay",
       "A neighbouring digipeater repeats every transmitted frame after this many ms.", "ms"},
      {"echo-call", "Call of that neighbour (default N0DIGI).", "call", "N0DIGI"},
      {"log", "Write the TX record here instead of standard output.", "file"},
      {"blast", "Blast mode: heard frames per second (0 = as fast as answered).", "rate"},
      {"soak", "Soak mode: heard frames per second on every port, each digipeated frame checked.",
       "rate"},
      {"duration", "Blast and soak mode: seconds to send for (default 10).", "s", "10"},
      {"window", "Blast mode with rate 0: frames in flight (default 32).", "n", "32"},
      {"blast-port", "Blast mode: port to hear the frames on (default 0).", "n", "0"},
      {"aprs-port", "Also serve APRS-IS on this port (0 = a free one, printed).", "n"},
      {"aprs-feed", "Lines to send to APRS-IS clients after their login.", "file"},
      {"aprs-rate", "Feed lines per second (default 1).", "rate", "1"},
      {"aprs-loop", "Send the feed again and again."},
      {"aprs-verify",
       "Answer APRS-IS logins: passcode (verified when the passcode fits the call; default), "
       "always, never, or none (no logresp line).",
       "mode", "passcode"},
  });
  if (!parser.parse(arguments)) {
    Complain(parser.errorText());
    exitCode = 2;
    return std::nullopt;
  }
  if (parser.isSet("help")) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    exitCode = 0;
    return std::nullopt;
  }
  if (parser.isSet("version")) {
    std::printf("kelvarin-sim (%.*s)\n", static_cast<int>(VersionText().size()),
                VersionText().data());
    exitCode = 0;
    return std::nullopt;
  }
  SimOptions options;
  exitCode = 2;
  options.listenAddress = parser.value("listen");
  options.portDescriptions = parser.values("port-desc");
  options.scriptFile = parser.value("script");
  options.echoCall = parser.value("echo-call");
  options.logFile = parser.value("log");
  options.aprsFeedFile = parser.value("aprs-feed");
  options.aprsLoop = parser.isSet("aprs-loop");
  options.aprsVerify = parser.value("aprs-verify");
  if (!QStringList{"passcode", "always", "never", "none"}.contains(options.aprsVerify)) {
    Complain("--aprs-verify wants passcode, always, never or none");
    return std::nullopt;
  }
  options.blast = parser.isSet("blast");
  options.soak = parser.isSet("soak");
  if (!ReadInt(parser, "port", 0, 65535, options.enginePort) ||
      !ReadInt(parser, "ports", 0, kMaxSimPorts, options.ports) ||
      !ReadInt(parser, "echo-delay", 0, 3600000, options.echoDelayMs) ||
      !ReadDouble(parser, "blast", 0, options.blastRate) ||
      !ReadDouble(parser, "soak", 0, options.soakRate) ||
      !ReadDouble(parser, "duration", 0, options.durationSeconds) ||
      !ReadInt(parser, "window", 1, 100000, options.blastWindow) ||
      !ReadInt(parser, "blast-port", 0, kMaxSimPorts - 1, options.blastPort) ||
      !ReadInt(parser, "aprs-port", 0, 65535, options.aprsPort) ||
      !ReadDouble(parser, "aprs-rate", 0, options.aprsRate)) {
    return std::nullopt;
  }
  if (options.portDescriptions.size() > options.ports) {
    options.ports = static_cast<int>(options.portDescriptions.size());
  }
  if (!ParseTnc2(options.echoCall.toStdString() + ">APRS:")) {
    Complain("--echo-call wants a callsign such as N0DIGI or N0DIGI-2");
    return std::nullopt;
  }
  if (options.blast && options.soak) {
    Complain("--blast and --soak cannot run together");
    return std::nullopt;
  }
  if (options.soak && (options.soakRate <= 0 || options.ports < 1)) {
    Complain("--soak wants a rate above 0 and at least one port");
    return std::nullopt;
  }
  if (options.blast && options.blastPort >= options.ports) {
    Complain("--blast-port names a port that does not exist");
    return std::nullopt;
  }
  if (!parser.positionalArguments().isEmpty()) {
    Complain("unexpected argument " + parser.positionalArguments().first());
    return std::nullopt;
  }
  exitCode = 0;
  return options;
}

}  // namespace kelvarin::sim
