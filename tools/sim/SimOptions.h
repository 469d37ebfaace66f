#pragma once

// The command line of kelvarin-sim.

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvarin::sim {

struct SimOptions {
  QString listenAddress = "127.0.0.1";
  int enginePort = 8000;  // 0: any free port
  int ports = 2;
  QStringList portDescriptions;
  QString scriptFile;
  int echoDelayMs = 0;
  QString echoCall = "N0DIGI";
  QString logFile;  // empty: standard output
  bool blast = false;
  double blastRate = 0;
  double durationSeconds = 10;
  int blastWindow = 32;
  int blastPort = 0;
  bool soak = false;
  double soakRate = 1000;
  int aprsPort = -1;  // -1: no APRS-IS server
  QString aprsFeedFile;
  double aprsRate = 1;
  bool aprsLoop = false;
  QString aprsVerify = "passcode";
};

// Nothing when the program should stop: --help and --version print and give
// exit code 0, a bad option prints the reason and gives 2.
std::optional<SimOptions> ParseSimOptions(const QStringList& arguments, int& exitCode);

}  // namespace kelvarin::sim
