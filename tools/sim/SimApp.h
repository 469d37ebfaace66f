#pragma once

// kelvarin-sim as a program: the engine, the optional APRS-IS server, the
// script, blast mode and the printed record, wired from the command line.

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

#include "sim/AprsIsServer.h"
#include "sim/BlastRunner.h"
#include "sim/SimEngine.h"
#include "sim/SimOptions.h"
#include "sim/SimScript.h"
#include "sim/SoakRunner.h"

namespace kelvarin::sim {

class SimApp : public QObject {
  Q_OBJECT

 public:
  explicit SimApp(SimOptions options);
  ~SimApp() override;

  // False (and the reason on standard error) when something cannot start.
  bool Start();
  int exitCode() const { return exitCode_; }

 private:
  bool StartEngine();
  bool StartAprsIs();
  void StartSoak();
  QByteArray FeedCount() const;
  bool LoadScript();
  void OnRawFramesRequested();
  void PlayScript();
  void WriteRecord(const QByteArray& line);

  SimOptions options_;
  SimEngine engine_;
  std::unique_ptr<AprsIsServer> aprsIs_;
  std::unique_ptr<BlastRunner> blast_;
  std::unique_ptr<SoakRunner> soak_;
  std::optional<ScriptPlayer> script_;
  QTimer scriptTimer_;
  QElapsedTimer scriptClock_;
  QFile log_;
  bool flushEachLine_ = true;
  int exitCode_ = 0;
};

}  // namespace kelvarin::sim
